#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot
{
class AssignAudioCmd : public padkit::IPadkitCommand
{
public:
    explicit AssignAudioCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& slotIdxIn, const juce::File& fileIn)
        : mediator (mediatorIn), slotIdx (slotIdxIn), file (fileIn)
    {
    }

    void execute() override { mediator.assignAudioFile (slotIdx, file); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int slotIdx;
    const juce::File file;

    JUCE_DECLARE_NON_COPYABLE (AssignAudioCmd)
};
} // namespace padkit::slot
