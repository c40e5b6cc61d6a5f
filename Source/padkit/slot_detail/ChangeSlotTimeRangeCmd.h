#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Sets the whole range of the selected slot. */
class ChangeSlotTimeRangeCmd : public padkit::MediatorCommand<static_cast<bool (padkit::service::IPadkitDataMediator::*) (const double&, const double&)> (&padkit::service::IPadkitDataMediator::changeSlotTimeRange), double, double>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot_detail
