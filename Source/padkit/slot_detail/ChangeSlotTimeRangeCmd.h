/*
 * Binds the mediator's changeSlotTimeRange overload taking two doubles to a command object.
 */
#pragma once

#include "common/UsageLogger.h"
#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Sets the whole range of the selected slot. */
class ChangeSlotTimeRangeCmd : public padkit::MediatorCommand<static_cast<bool (padkit::service::IPadkitDataMediator::*) (const double&, const double&)> (&padkit::service::IPadkitDataMediator::changeSlotTimeRange), double, double>
{
public:
    using MediatorCommand::MediatorCommand;

    // Runs through executeCounting, so a whole-range change is logged as a slot length adjustment.
    void execute() override { executeCounting (&common::UsageLogger::countSlotAdjustLength); }
};
} // namespace padkit::slot_detail
