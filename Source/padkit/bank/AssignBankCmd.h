#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::bank
{
/** Loads a saved bank into a bank of the device set. */
class AssignBankCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::assignBank, int, int, juce::String>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::bank
