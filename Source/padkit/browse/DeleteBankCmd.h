#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::browse
{
class DeleteBankCmd : public padkit::IPadkitCommand
{
public:
    explicit DeleteBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& collectionIdxIn)
        : mediator (mediatorIn), collectionIdx (collectionIdxIn)
    {
    }

    void execute() override { mediator.deleteFromCollection (collectionIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int collectionIdx;

    JUCE_DECLARE_NON_COPYABLE (DeleteBankCmd)
};
} // namespace padkit::browse
