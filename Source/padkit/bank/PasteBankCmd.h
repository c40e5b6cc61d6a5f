#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::bank
{
/** Copies the clipboard's bank into a bank. */
class PasteBankCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::pasteBank, int, juce::String>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::bank
