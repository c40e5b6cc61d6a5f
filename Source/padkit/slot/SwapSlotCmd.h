#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot
{
class SwapSlotCmd : public padkit::IPadkitCommand
{
public:
    explicit SwapSlotCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& fromIdxIn, const int& toIdxIn)
        : mediator (mediatorIn), fromIdx (fromIdxIn), toIdx (toIdxIn)
    {
    }

    void execute() override { mediator.swapSlot (fromIdx, toIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int fromIdx;
    const int toIdx;

    JUCE_DECLARE_NON_COPYABLE (SwapSlotCmd)
};
} // namespace padkit::slot
