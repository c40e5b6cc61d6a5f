#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::browse
{
/** Renames an entry of the bank collection. */
class ChangeBankNameCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::changeNameOnCollection, int, juce::String>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::browse
