#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::bank
{
/** Selects a bank and shows its slots. */
class SelectBankCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::selectBank, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::bank
