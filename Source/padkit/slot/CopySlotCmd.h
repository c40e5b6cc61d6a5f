#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Copies a slot to the clipboard. */
class CopySlotCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::copySlot, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
