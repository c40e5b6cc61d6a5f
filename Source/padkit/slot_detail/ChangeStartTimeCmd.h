#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Moves the start of the selected slot's range. */
class ChangeStartTimeCmd : public padkit::MediatorCommand<static_cast<bool (padkit::service::IPadkitDataMediator::*) (const double&)> (&padkit::service::IPadkitDataMediator::changeSlotStartTime), double>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot_detail
