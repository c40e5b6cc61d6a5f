#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Converts an audio file into a slot of the selected bank. */
class AssignAudioCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::assignAudioFile, int, juce::File>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
