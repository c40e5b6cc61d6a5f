/*
 * Saves a device bank into the collection by replacing an entry or appending a new one. It also
 * reorders, removes and renames entries, and after each change it updates the collection rows that
 * changed in the browse view model. Every path returns false without touching the view when a
 * check or a collection call fails.
 */
#include "padkit/service/CollectionOperations.h"

#include "padkit/browse/BrowseViewModel.h"
#include "padkit/service/BankTime.h"
#include "padkit/service/ScopedErrorSender.h"

namespace padkit::service
{
using padkit::dataset::DeviceLimits;
using padkit::dataset::PdkBank;

bool CollectionOperations::addToCollection (const int& bankIdx, const int& collectionIdx, const juce::String& name)
{
    ScopedErrorSender sender (*this);

    if (collection == nullptr || browseVM == nullptr)
        return false;

    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr)
        return false;

    // The time limit holds for both replacing and appending; the time is the sum of the slots'
    // range lengths.
    if (getBankTimeSec (bank) > DeviceLimits::maxBankTimeSec)
    {
        sender.setCode (ErrorCode::BankTooLong, describeBanksOverTimeLimit ({ bankIdx }, { bank->getBankName() }));
        return false;
    }

    // A valid index replaces that entry; any other index, including -1 or the size, appends.
    if (juce::isPositiveAndBelow (collectionIdx, collection->size()))
    {
        // The old entry goes only once its replacement is complete, so a
        // failed copy never costs the user the entry being overwritten, even
        // in a full collection.
        if (collection->replace (collectionIdx, bank) == nullptr)
            return false;

        browseVM->updateCollection (bank, collectionIdx, true);
        browseVM->updateSelectedIdx (collectionIdx, true);
        return true;
    }

    // Only an append can fill the collection, so a replacement is allowed even when it is full.
    if (collection->size() >= DeviceLimits::maxCollectionBanks)
    {
        sender.setCode (ErrorCode::CollectionFull);
        return false;
    }

    if (! allAudioFilesExist (*bank))
    {
        sender.setCode (ErrorCode::FileMissing);
        return false;
    }

    auto entry = collection->add (bank);

    if (entry == nullptr)
        return false;

    // The row shows the device bank unless a trimmed, different name was typed; then it shows the
    // new entry that carries that name.
    const PdkBank* shown = bank;

    if (const auto typed = name.trim(); typed.isNotEmpty() && typed != bank->getBankName())
    {
        entry->setBankName (typed);
        shown = entry.get();
    }

    // An appended entry always lands last.
    const auto lastIdx = collection->size() - 1;
    browseVM->updateCollection (shown, lastIdx, true);
    browseVM->updateSelectedIdx (lastIdx, true);
    return true;
}

bool CollectionOperations::sortCollection (const int& fromIdx, const int& toIdx)
{
    if (collection == nullptr || browseVM == nullptr)
        return false;

    const auto size = collection->size();

    // toIdx is the gap to insert before, from 0 to size; the gaps on either side of fromIdx leave
    // the order as it is. Size 5, from 1 to 4: newIdx is 3, and rows 1 to 3 are updated. From 3 to
    // 0: newIdx is 0, and rows 0 to 3 are updated.
    if (! juce::isPositiveAndBelow (fromIdx, size) || ! juce::isPositiveAndNotGreaterThan (toIdx, size)
        || toIdx == fromIdx || toIdx == fromIdx + 1)
        return false;

    const auto newIdx = fromIdx < toIdx ? toIdx - 1 : toIdx;
    collection->move (fromIdx, newIdx);

    for (int i = juce::jmin (fromIdx, toIdx); i < juce::jmax (fromIdx + 1, toIdx); ++i)
        browseVM->updateCollection (getCollectionBank (i), i, true);

    browseVM->updateSelectedIdx (newIdx, true);
    return true;
}

bool CollectionOperations::deleteFromCollection (const int& collectionIdx)
{
    if (browseVM == nullptr || getCollectionBank (collectionIdx) == nullptr)
        return false;

    collection->remove (collectionIdx);
    // The removed row is passed null.
    browseVM->updateCollection (nullptr, collectionIdx, true);
    return true;
}

bool CollectionOperations::changeNameOnCollection (const int& collectionIdx, const juce::String& name)
{
    auto* entry = getCollectionBank (collectionIdx);

    if (browseVM == nullptr || entry == nullptr)
        return false;

    // The entry and its row get the same limited name.
    const auto limited = limitName (name);
    entry->setBankName (limited);
    browseVM->updateBankName (limited, collectionIdx, true);
    return true;
}
} // namespace padkit::service
