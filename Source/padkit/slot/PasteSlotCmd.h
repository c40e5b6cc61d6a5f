#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Copies the clipboard's slot into a slot. */
class PasteSlotCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::pasteSlot, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
