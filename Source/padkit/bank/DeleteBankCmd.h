#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::bank
{
/** Empties a bank of the device set. */
class DeleteBankCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::deleteBank, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::bank
