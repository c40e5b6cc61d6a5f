#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::browse
{
/** Moves a collection entry to a gap position. */
class InsertBankCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::sortCollection, int, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::browse
