/*
 * Keeps a list of name and time entries that mirrors the saved bank collection and tells
 * registered observers about it. The update methods change the list and, when asked, notify
 * observers: either with the whole list or with one changed row. Edit requests go the other way:
 * each builds a one-shot command bound to the mediator and runs it at once. Observers are added
 * and removed on the message thread.
 */
#include "padkit/browse/BrowseViewModel.h"

#include "common/ThreadRules.h"
#include "padkit/browse/AddBankCmd.h"
#include "padkit/browse/ChangeBankNameCmd.h"
#include "padkit/browse/DeleteBankCmd.h"
#include "padkit/browse/InsertBankCmd.h"
#include "padkit/service/BankTime.h"

namespace padkit::browse
{
namespace
{
    BankInfoData makeEntry (const padkit::dataset::PdkBank& bank)
    {
        // The entry holds the bank's name and the time that the bank time service reports for it.
        return { bank.getBankName(), padkit::service::getBankTimeSec (&bank) };
    }
} // namespace

BrowseViewModel::BrowseViewModel (padkit::service::IPadkitDataMediator& mediatorIn)
    : mediator (mediatorIn)
{
}

void BrowseViewModel::addObserver (BrowseObserver* observer)
{
    // Observers are views; they are registered, told and removed on the message thread.
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (observer == nullptr)
        return;

    // Whether or not the observer was already registered, it is sent the current list, so a new
    // view starts in step.
    observers.add (observer);
    observer->onCollectionLoaded (entries);
}

void BrowseViewModel::removeObserver (BrowseObserver* observer)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    observers.remove (observer);
}

// None of these commands touch the entries; the list changes only through the update methods
// below.
void BrowseViewModel::invokeAddBankCmd (const int& bankIdx) { AddBankCmd (mediator, bankIdx).execute(); }
void BrowseViewModel::invokeAddBankCmd (const int& bankIdx, const int& collectionIdx) { AddBankCmd (mediator, bankIdx, collectionIdx).execute(); }
void BrowseViewModel::invokeAddBankCmd (const int& bankIdx, const juce::String& name) { AddBankCmd (mediator, bankIdx, name).execute(); }
void BrowseViewModel::invokeInsertBankCmd (const int& fromIdx, const int& toIdx) { InsertBankCmd (mediator, fromIdx, toIdx).execute(); }
void BrowseViewModel::invokeDeleteBankCmd (const int& collectionIdx) { DeleteBankCmd (mediator, collectionIdx).execute(); }
void BrowseViewModel::invokeChangeBankNameCmd (const int& collectionIdx, const juce::String& name) { ChangeBankNameCmd (mediator, collectionIdx, name).execute(); }

void BrowseViewModel::updateCollectionAll (const padkit::dataset::PdkBankCollection* collection, bool notify)
{
    // An oversized collection is ignored whole and the old entries stay. Null banks are skipped,
    // so the list can be shorter than the collection.
    if (collection == nullptr || collection->size() > padkit::dataset::DeviceLimits::maxCollectionBanks)
        return;

    entries.clear();

    for (auto* bank : *collection)
        if (bank != nullptr)
            entries.push_back (makeEntry (*bank));

    if (notify)
        observers.call ([this] (BrowseObserver& o)
                        { o.onCollectionLoaded (entries); });
}

void BrowseViewModel::updateCollection (const padkit::dataset::PdkBank* bank, const int& idx, bool notify)
{
    if (idx < 0 || idx >= padkit::dataset::DeviceLimits::maxCollectionBanks)
        return;

    // The size before the edit decides the notice. With three entries: a bank at idx 3 appends
    // (size 4, full reload), at idx 1 it replaces (size 3, one onCollectionChanged), at idx 5
    // nothing happens, and null at idx 1 erases (size 2, full reload).
    const auto oldSize = entries.size();
    const auto index = (size_t) idx;

    if (bank != nullptr)
    {
        if (index == entries.size())
            entries.push_back (makeEntry (*bank));
        else if (index < entries.size())
            entries[index] = makeEntry (*bank);
        else
            return;
    }
    else
    {
        if (index >= entries.size())
            return;

        entries.erase (entries.begin() + idx);
    }

    if (! notify)
        return;

    if (entries.size() == oldSize)
    {
        const auto entry = entries[index];
        observers.call ([&] (BrowseObserver& o)
                        { o.onCollectionChanged (idx, entry.name, entry.timeSec); });
    }
    else
    {
        observers.call ([this] (BrowseObserver& o)
                        { o.onCollectionLoaded (entries); });
    }
}

void BrowseViewModel::updateBankName (const juce::String& name, const int& idx, bool notify)
{
    // Only an existing row, 0 up to size - 1, can be renamed; any other idx is dropped silently.
    if (! juce::isPositiveAndBelow (idx, (int) entries.size()))
        return;

    entries[(size_t) idx].name = name;

    if (notify)
        observers.call ([&] (BrowseObserver& o)
                        { o.onCollectionNameChanged (idx, name); });
}

// The selection is not stored here; it is only passed on to observers.
void BrowseViewModel::updateSelectedIdx (const int& idx, bool notify)
{
    if (notify)
        observers.call ([&] (BrowseObserver& o)
                        { o.onCollectionSelected (idx); });
}
} // namespace padkit::browse
