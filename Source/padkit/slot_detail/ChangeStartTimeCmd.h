#pragma once

#include "common/UsageLogger.h"
#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Moves the start of the selected slot's range. */
class ChangeStartTimeCmd : public padkit::MediatorCommand<static_cast<bool (padkit::service::IPadkitDataMediator::*) (const double&)> (&padkit::service::IPadkitDataMediator::changeSlotStartTime), double>
{
public:
    using MediatorCommand::MediatorCommand;

    void execute() override { executeCounting (&common::UsageLogger::countSlotAdjustLength); }
};
} // namespace padkit::slot_detail
