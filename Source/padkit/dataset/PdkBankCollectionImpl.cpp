/*
 * Holds the bank collection as a reference-counted array of banks, listens to each of them, and
 * saves through RecordFile. Every edit, and every change a bank broadcasts, goes through
 * changed(), which marks the collection dirty, starts the autosave timer and notifies listeners;
 * the timer or an explicit saveIfNeeded() then writes the file. jsonFile, set by
 * loadFromJsonFile(), is the folder that copies go into and the target of saves, and while it is
 * empty insert and replace refuse. Together, loadedCleanly and dirty decide whether unreferenced
 * samples may be deleted.
 */
#include "padkit/dataset/PdkBankCollectionImpl.h"

#include "common/JsonFile.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/RecordFile.h"
#include "padkit/dataset/SampleRetention.h"
#include "padkit/dataset/SaveGate.h"

#include <map>

namespace padkit::dataset
{
PdkBankCollectionImpl::~PdkBankCollectionImpl()
{
    // The timer is stopped first so it cannot fire during destruction; pending changes are then
    // written right away.
    stopTimer();
    saveIfNeeded();
    // Banks are reference counted and may outlive the collection, so they must stop notifying it.
    unregisterAll();
}

void PdkBankCollectionImpl::changed()
{
    dirty = true;
    // dirty is set before the timer starts, so timerCallback's saveIfNeeded finds something to
    // write.
    startTimer (autosaveDelayMs);
    sendChangeMessage();
}

void PdkBankCollectionImpl::unregisterAll()
{
    for (auto* bank : banks)
        bank->removeChangeListener (this);
}

int PdkBankCollectionImpl::indexOf (const PdkBank* bank) const
{
    for (int i = 0; i < banks.size(); ++i)
        if (banks.getUnchecked (i) == bank)
            return i;

    return -1;
}

void PdkBankCollectionImpl::swap (int a, int b)
{
    // Out-of-range indices swap nothing but still mark the collection dirty and schedule a save.
    if (juce::isPositiveAndBelow (a, banks.size()) && juce::isPositiveAndBelow (b, banks.size()))
        banks.swap (a, b);

    changed();
}

void PdkBankCollectionImpl::move (int from, int to)
{
    // An out-of-range destination moves the bank to the end: with 5 banks, move (1, 9) puts bank 1
    // at index 4.
    if (from != to && juce::isPositiveAndBelow (from, banks.size()))
        banks.move (from, juce::isPositiveAndBelow (to, banks.size()) ? to : banks.size() - 1);

    changed();
}

void PdkBankCollectionImpl::remove (int index)
{
    // removeAndReturn gives null for an out-of-range index; otherwise the removed bank stops
    // notifying the collection and its content is deleted.
    if (auto removed = banks.removeAndReturn (index))
    {
        removed->removeChangeListener (this);
        removed->deleteContent();
    }

    changed();
}

PdkBank::Ptr PdkBankCollectionImpl::add (const PdkBank* bank)
{
    return insert (-1, bank);
}

PdkBank::Ptr PdkBankCollectionImpl::insert (int index, const PdkBank* bank)
{
    // Not loaded yet: there is no folder to copy the WAV files into.
    if (bank == nullptr || banks.size() >= DeviceLimits::maxCollectionBanks || jsonFile == juce::File())
        return nullptr;

    // The clone copies the WAV files into the collection's own folder, so the stored entry does
    // not depend on the source bank's files.
    auto copy = bank->cloneOnFolder (jsonFile.getParentDirectory());

    if (copy == nullptr)
        return nullptr;

    // Any index outside 0 to size - 1 appends; add() passes -1 for that.
    banks.insert (juce::isPositiveAndBelow (index, banks.size()) ? index : -1, copy);
    copy->addChangeListener (this);
    changed();
    return copy;
}

PdkBank::Ptr PdkBankCollectionImpl::replace (int index, const PdkBank* bank)
{
    if (bank == nullptr || ! juce::isPositiveAndBelow (index, banks.size()) || jsonFile == juce::File())
        return nullptr;

    auto copy = bank->cloneOnFolder (jsonFile.getParentDirectory());

    if (copy == nullptr)
        return nullptr;

    // old keeps the previous bank alive after set() drops the array's reference, until its content
    // has been deleted.
    PdkBank::Ptr old (banks[index]);
    banks.set (index, copy);
    copy->addChangeListener (this);
    old->removeChangeListener (this);
    // The old content goes only after the clone succeeded, so a failing copy leaves the entry as
    // it was.
    old->deleteContent();
    changed();
    return copy;
}

void PdkBankCollectionImpl::deleteContent()
{
    // Unlike clear(), this deletes files, keeps jsonFile and marks the now empty collection for
    // saving.
    for (auto* bank : banks)
    {
        bank->deleteContent();
        bank->removeChangeListener (this);
    }

    banks.clear();
    changed();
}

void PdkBankCollectionImpl::clear()
{
    jsonFile = juce::File();
    unregisterAll();
    banks.clear();
    // Nothing is marked dirty, so forgetting the banks never overwrites the stored file.
    dirty = false;
    stopTimer();
    sendChangeMessage();
}

juce::Result PdkBankCollectionImpl::loadFromJsonFile (const juce::File& file)
{
    clear();
    jsonFile = file;
    // Reset before loading, so a load that fails midway never counts as clean.
    loadedCleanly = false;

    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory())
        folder.createDirectory();

    const auto loaded = RecordFile::load (file, RecordFile::isCollectionShape);

    // A file that could not even be moved aside must not be saved over.
    if (loaded.keptFailed)
        jsonFile = juce::File();

    // When no file is there after loading (it was missing, or was moved aside), the empty state is
    // scheduled to be saved; this is skipped when jsonFile was cleared.
    if (jsonFile != juce::File() && ! file.existsAsFile())
    {
        dirty = true;
        startTimer (autosaveDelayMs);
    }

    if (const auto* array = loaded.json.getProperty (JsonKey::bankCollection, juce::var()).getArray())
    {
        for (const auto& element : *array)
        {
            // Entries past maxCollectionBanks are dropped, and entries whose loadFromJson fails
            // are skipped, so later banks shift to lower indices.
            if (banks.size() >= DeviceLimits::maxCollectionBanks)
                break;

            auto bank = PdkBank::createInstance();

            if (bank->loadFromJson (element, folder).wasOk())
            {
                banks.add (bank);
                bank->addChangeListener (this);
            }
        }
    }

    // Stays false for an unreadable file, which keeps deleteUnreferencedWavFiles from removing
    // samples the kept file may name.
    loadedCleanly = ! loaded.isUnreadable();
    sendChangeMessage();
    return loaded.isUnreadable() ? juce::Result::fail ("unreadable") : juce::Result::ok();
}

juce::var PdkBankCollectionImpl::saveToJson() const
{
    juce::Array<juce::var> array;

    // Each bank's position becomes its bank number in the JSON.
    for (int i = 0; i < juce::jmin (banks.size(), DeviceLimits::maxCollectionBanks); ++i)
        array.add (banks.getUnchecked (i)->saveToJson (i));

    auto* object = new juce::DynamicObject();
    juce::var result (object);
    object->setProperty (JsonKey::bankCollection, array);
    return result;
}

void PdkBankCollectionImpl::saveIfNeeded()
{
    if (! dirty)
        return;

    // saveGate may be null when no gate was set.
    lastSaveResult = RecordFile::save (
        jsonFile, saveGate, [this]
        { return saveToJson(); },
        banks,
        loadedCleanly,
        getRetainedFileNames());

    // A failed save stays dirty and is tried again at the next change.
    if (lastSaveResult.wasOk())
        dirty = false;
    else if (onSaveFailed != nullptr)
        onSaveFailed (lastSaveResult);
}

void PdkBankCollectionImpl::deleteUnreferencedWavFiles() const
{
    // While dirty, the file on disk may still name samples the current banks no longer do, so
    // deleting them could leave that file pointing at nothing.
    if (loadedCleanly && ! dirty)
        RecordFile::deleteUnreferencedWavFiles (jsonFile, banks, getRetainedFileNames());
}

std::set<juce::String> PdkBankCollectionImpl::getRetainedFileNames() const
{
    return sampleRetention != nullptr ? sampleRetention->getRetainedFileNames (SampleRetention::Record::collection) : std::set<juce::String>();
}

void PdkBankCollectionImpl::restoreFromJson (const juce::var& json)
{
    // Entries are found by content, so a reordered collection loads nothing again.
    std::multimap<juce::String, PdkBank::Ptr> existing;

    // Banks are keyed by their serialised JSON; the multimap keeps identical banks apart, and each
    // match is erased, so one bank object is reused at most once.
    for (auto* bank : banks)
        existing.emplace (juce::JSON::toString (bank->saveToJson (0), true), bank);

    juce::ReferenceCountedArray<PdkBank> restored;
    const auto folder = jsonFile.getParentDirectory();

    if (const auto* array = json.getProperty (JsonKey::bankCollection, juce::var()).getArray())
    {
        for (const auto& element : *array)
        {
            if (restored.size() >= DeviceLimits::maxCollectionBanks)
                break;

            // A match reuses the existing object; an element without one is loaded into a new bank
            // on the collection's folder, without copying any WAV file.
            if (auto found = existing.find (juce::JSON::toString (element, true)); found != existing.end())
            {
                restored.add (found->second);
                existing.erase (found);
                continue;
            }

            auto bank = PdkBank::createInstance();

            if (bank->loadFromJson (element, folder).wasOk())
                restored.add (bank);
        }
    }

    // Banks that were not reused are dropped without deleteContent, so their WAV files stay on
    // disk.
    unregisterAll();
    banks = restored;

    for (auto* bank : banks)
        bank->addChangeListener (this);

    changed();
}

void PdkBankCollectionImpl::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Any bank edit marks the whole collection dirty.
    changed();
}

void PdkBankCollectionImpl::timerCallback()
{
    // The timer fires once: it is stopped before saving, and changed() starts it again at the next
    // edit.
    stopTimer();
    saveIfNeeded();
}
} // namespace padkit::dataset
