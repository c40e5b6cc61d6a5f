#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::bank
{
/** Renames a bank of the device set. */
class ChangeBankNameCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::changeBankName, int, juce::String>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::bank
