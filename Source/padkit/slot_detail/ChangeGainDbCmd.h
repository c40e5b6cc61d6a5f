#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Sets the gain of the selected slot. */
class ChangeGainDbCmd : public padkit::MediatorCommand<static_cast<bool (padkit::service::IPadkitDataMediator::*) (const float&)> (&padkit::service::IPadkitDataMediator::changeGainDb), float>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot_detail
