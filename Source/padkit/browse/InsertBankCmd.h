#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::browse
{
class InsertBankCmd : public padkit::IPadkitCommand
{
public:
    explicit InsertBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& fromIdxIn, const int& toIdxIn)
        : mediator (mediatorIn), fromIdx (fromIdxIn), toIdx (toIdxIn)
    {
    }

    void execute() override { mediator.sortCollection (fromIdx, toIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int fromIdx;
    const int toIdx;

    JUCE_DECLARE_NON_COPYABLE (InsertBankCmd)
};
} // namespace padkit::browse
