#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Sets the tempo of the selected slot. */
class ChangeBpmCmd : public padkit::MediatorCommand<static_cast<bool (padkit::service::IPadkitDataMediator::*) (const int&)> (&padkit::service::IPadkitDataMediator::changeBpm), int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot_detail
