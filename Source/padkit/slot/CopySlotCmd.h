#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot
{
class CopySlotCmd : public padkit::IPadkitCommand
{
public:
    explicit CopySlotCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& slotIdxIn)
        : mediator (mediatorIn), slotIdx (slotIdxIn)
    {
    }

    void execute() override { mediator.copySlot (slotIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int slotIdx;

    JUCE_DECLARE_NON_COPYABLE (CopySlotCmd)
};
} // namespace padkit::slot
