#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot
{
class DeleteSlotCmd : public padkit::IPadkitCommand
{
public:
    explicit DeleteSlotCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& slotIdxIn)
        : mediator (mediatorIn), slotIdx (slotIdxIn)
    {
    }

    void execute() override { mediator.deleteSlot (slotIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int slotIdx;

    JUCE_DECLARE_NON_COPYABLE (DeleteSlotCmd)
};
} // namespace padkit::slot
