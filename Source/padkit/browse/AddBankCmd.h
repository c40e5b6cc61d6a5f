#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::browse
{
/** Saves a bank of the device set into the collection: appended, appended
    under a name, or over an existing entry. */
class AddBankCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::addToCollection, int, int, juce::String>
{
public:
    AddBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdx)
        : MediatorCommand (mediatorIn, bankIdx, appendIdx, {})
    {
    }

    AddBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdx, const int& collectionIdx)
        : MediatorCommand (mediatorIn, bankIdx, collectionIdx, {})
    {
    }

    AddBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdx, const juce::String& name)
        : MediatorCommand (mediatorIn, bankIdx, appendIdx, name)
    {
    }

private:
    static constexpr int appendIdx = -1;
};
} // namespace padkit::browse
