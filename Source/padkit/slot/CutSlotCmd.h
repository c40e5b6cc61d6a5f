#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Moves a slot to the clipboard. */
class CutSlotCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::cutSlot, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
