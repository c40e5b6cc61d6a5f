#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Sets the gain of a pad. */
class ChangeGainDbCmd : public padkit::MediatorCommand<static_cast<bool (padkit::service::IPadkitDataMediator::*) (const int&, const float&)> (&padkit::service::IPadkitDataMediator::changeGainDb), int, float>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
