#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
class SwapBankCmd : public padkit::IPadkitCommand
{
public:
    explicit SwapBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& fromIdxIn, const int& toIdxIn)
        : mediator (mediatorIn), fromIdx (fromIdxIn), toIdx (toIdxIn)
    {
    }

    void execute() override { mediator.swapBank (fromIdx, toIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int fromIdx;
    const int toIdx;

    JUCE_DECLARE_NON_COPYABLE (SwapBankCmd)
};
} // namespace padkit::bank
