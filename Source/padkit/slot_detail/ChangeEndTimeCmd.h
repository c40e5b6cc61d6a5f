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

    void execute() override
    {
        common::UsageLogger::countSlotAdjustLength();
        MediatorCommand::execute();
    }
};
} // namespace padkit::slot_detail
