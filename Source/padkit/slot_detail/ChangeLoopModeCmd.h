#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Switches loop playback of the selected slot. */
class ChangeLoopModeCmd : public padkit::MediatorCommand<static_cast<bool (padkit::service::IPadkitDataMediator::*) (const bool&)> (&padkit::service::IPadkitDataMediator::changeLoopMode), bool>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot_detail
