#pragma once

#include "common/UsageLogger.h"
#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Moves the end of the selected slot's range. */
class ChangeEndTimeCmd : public padkit::MediatorCommand<static_cast<bool (padkit::service::IPadkitDataMediator::*) (const double&)> (&padkit::service::IPadkitDataMediator::changeSlotEndTime), double>
{
public:
    using MediatorCommand::MediatorCommand;

    void execute() override { executeCounting (&common::UsageLogger::countSlotAdjustLength); }
};
} // namespace padkit::slot_detail
