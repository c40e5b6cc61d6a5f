#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::bank
{
/** Marks the favourite bank. */
class SetFavoriteCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::setFavoriteBank, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::bank
