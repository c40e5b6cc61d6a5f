#pragma once

#include "common/UsageLogger.h"
#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Calculates a BPM from a beat count over the selected slot's range. */
class CalcBpmCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::calcBpm, int>
{
public:
    using MediatorCommand::MediatorCommand;

    void execute() override { executeCounting (&common::UsageLogger::countSlotBpmCalc); }
};
} // namespace padkit::slot_detail
