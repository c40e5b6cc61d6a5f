#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Selects a slot and shows it in the detail editor. */
class SelectSlotCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::selectSlot, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
