#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Exchanges two slots of the selected bank. */
class SwapSlotCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::swapSlot, int, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
