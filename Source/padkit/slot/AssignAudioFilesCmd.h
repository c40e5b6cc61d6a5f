#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot
{
/** Fills a slot and the ones after it from a multi-file or folder drop. */
class AssignAudioFilesCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::assignAudioFiles, int, juce::StringArray>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot
