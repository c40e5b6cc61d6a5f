#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::bank
{
/** Exchanges two banks of the device set. */
class SwapBankCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::swapBank, int, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::bank
