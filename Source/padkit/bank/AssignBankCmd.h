#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
class AssignBankCmd : public padkit::IPadkitCommand
{
public:
    explicit AssignBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& collectionIdxIn, const int& bankIdxIn, const juce::String& nameIn)
        : mediator (mediatorIn), collectionIdx (collectionIdxIn), bankIdx (bankIdxIn), name (nameIn)
    {
    }

    void execute() override { mediator.assignBank (collectionIdx, bankIdx, name); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int collectionIdx;
    const int bankIdx;
    const juce::String name;

    JUCE_DECLARE_NON_COPYABLE (AssignBankCmd)
};
} // namespace padkit::bank
