#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::browse
{
/** Saves a bank of the device set into the collection: appended, appended
    under a name, or over an existing entry. */
class AddBankCmd : public padkit::IPadkitCommand
{
public:
    AddBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdxIn)
        : mediator (mediatorIn), bankIdx (bankIdxIn)
    {
    }

    AddBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdxIn, const int& collectionIdxIn)
        : mediator (mediatorIn), bankIdx (bankIdxIn), collectionIdx (collectionIdxIn)
    {
    }

    AddBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdxIn, const juce::String& nameIn)
        : mediator (mediatorIn), bankIdx (bankIdxIn), name (nameIn)
    {
    }

    void execute() override { mediator.addToCollection (bankIdx, collectionIdx, name); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int bankIdx;
    const int collectionIdx = -1; // -1 appends
    const juce::String name;

    JUCE_DECLARE_NON_COPYABLE (AddBankCmd)
};
} // namespace padkit::browse
