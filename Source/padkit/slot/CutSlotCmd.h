#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot
{
class CutSlotCmd : public padkit::IPadkitCommand
{
public:
    explicit CutSlotCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& slotIdxIn)
        : mediator (mediatorIn), slotIdx (slotIdxIn)
    {
    }

    void execute() override { mediator.cutSlot (slotIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int slotIdx;

    JUCE_DECLARE_NON_COPYABLE (CutSlotCmd)
};
} // namespace padkit::slot
