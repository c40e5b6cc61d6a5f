#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::bank
{
/** Copies a bank to the clipboard. */
class CopyBankCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::copyBank, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::bank
