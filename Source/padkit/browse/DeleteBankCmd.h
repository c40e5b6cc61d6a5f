#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::browse
{
/** Removes an entry of the bank collection. */
class DeleteBankCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::deleteFromCollection, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::browse
