#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot
{
class ChangeSlotNameCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeSlotNameCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& slotIdxIn, const juce::String& nameIn)
        : mediator (mediatorIn), slotIdx (slotIdxIn), name (nameIn)
    {
    }

    void execute() override { mediator.changeSlotName (slotIdx, name); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int slotIdx;
    const juce::String name;

    JUCE_DECLARE_NON_COPYABLE (ChangeSlotNameCmd)
};
} // namespace padkit::slot
