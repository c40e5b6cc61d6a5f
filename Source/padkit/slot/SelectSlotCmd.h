#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot
{
class SelectSlotCmd : public padkit::IPadkitCommand
{
public:
    explicit SelectSlotCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& slotIdxIn)
        : mediator (mediatorIn), slotIdx (slotIdxIn)
    {
    }

    void execute() override { mediator.selectSlot (slotIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int slotIdx;

    JUCE_DECLARE_NON_COPYABLE (SelectSlotCmd)
};
} // namespace padkit::slot
