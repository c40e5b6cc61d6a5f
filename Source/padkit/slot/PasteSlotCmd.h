#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot
{
class PasteSlotCmd : public padkit::IPadkitCommand
{
public:
    explicit PasteSlotCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& slotIdxIn)
        : mediator (mediatorIn), slotIdx (slotIdxIn)
    {
    }

    void execute() override { mediator.pasteSlot (slotIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int slotIdx;

    JUCE_DECLARE_NON_COPYABLE (PasteSlotCmd)
};
} // namespace padkit::slot
