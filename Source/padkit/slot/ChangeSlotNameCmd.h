#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Renames a slot. */
class ChangeSlotNameCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::changeSlotName, int, juce::String>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
