#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Empties a slot and deletes its sample. */
class DeleteSlotCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::deleteSlot, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
