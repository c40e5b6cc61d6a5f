/*
 * Keeps the device set in a bank list and saves it to its JSON file on its own. The constructor
 * makes this object a listener of the bank list, each bank, each slot list and each slot, so any
 * edit at any level calls markDirty(), which sets dirty and restarts the autosave timer. When the
 * timer fires, saveIfNeeded() writes through RecordFile::save. Loading goes through
 * RecordFile::load and fills banks from the stored array, or initializes them when the array is
 * missing. The loadedCleanly and dirty flags together decide when samples that no slot names may
 * be deleted.
 */
#include "padkit/dataset/PdkModelImpl.h"

#include "common/JsonFile.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/RecordFile.h"
#include "padkit/dataset/SampleRetention.h"
#include "padkit/dataset/SaveGate.h"

namespace padkit::dataset
{
PdkModelImpl::PdkModelImpl()
{
    // The lists never change their members, so registering once covers every edit.
    forEachBroadcaster ([this] (juce::ChangeBroadcaster& b)
                        { b.addChangeListener (this); });
}

PdkModelImpl::~PdkModelImpl()
{
    // Stopped before the final save so the timer cannot fire into a half-destroyed object; a
    // change still waiting for the timer is written here rather than lost.
    stopTimer();
    saveIfNeeded();
    forEachBroadcaster ([this] (juce::ChangeBroadcaster& b)
                        { b.removeChangeListener (this); });
}

// Walks the whole tree: the list, then each bank, its slot list and each of its slots, so one
// registration reaches every broadcaster that can report an edit.
void PdkModelImpl::forEachBroadcaster (const std::function<void (juce::ChangeBroadcaster&)>& visit)
{
    visit (bankList);

    for (auto* bank : bankList)
    {
        visit (*bank);
        visit (bank->getSlotList());

        for (auto* slot : bank->getSlotList())
            visit (*slot);
    }
}

void PdkModelImpl::markDirty()
{
    dirty = true;
    // Restarting on each change turns a burst of edits into one write, autosaveDelayMs after the
    // last of them.
    startTimer (autosaveDelayMs);
}

void PdkModelImpl::setFavoriteIndex (int index)
{
    // Clamped to a real bank: with 15 banks, 20 becomes 14 and -1 becomes 0.
    favoriteIndex = juce::jlimit (0, bankList.size() - 1, index);
    markDirty();
    sendChangeMessage();
}

void PdkModelImpl::clear()
{
    // With no file and dirty cleared, nothing of the emptied state can be written over the stored
    // file.
    jsonFile = juce::File();
    favoriteIndex = 0;

    for (auto* bank : bankList)
        bank->clear();

    dirty = false;
    stopTimer();
    sendChangeMessage();
}

void PdkModelImpl::deleteContent()
{
    // Unlike clear(), the file stays and the record is marked dirty, so the empty model is written
    // to it.
    favoriteIndex = 0;

    for (auto* bank : bankList)
        bank->deleteContent();

    markDirty();
    sendChangeMessage();
}

juce::Result PdkModelImpl::loadFromJsonFile (const juce::File& file)
{
    // Starts from an empty model with no file; loadedCleanly stays false until the load is known
    // to be readable.
    clear();
    jsonFile = file;
    loadedCleanly = false;

    const auto modelFolder = file.getParentDirectory();
    baseFolder = modelFolder;

    // The folder is created up front so later saves and the slots' samples folders have somewhere
    // to go.
    if (! modelFolder.isDirectory())
        modelFolder.createDirectory();

    const auto loaded = RecordFile::load (file, RecordFile::isModelShape);

    // A file that cannot be read was moved aside; if even that failed, it
    // must not be saved over, so the record gets no file to save to.
    if (loaded.keptFailed)
        jsonFile = juce::File();

    // When no file is there, whether it was missing or moved aside as unreadable, the state built
    // below is scheduled to be written to it.
    if (jsonFile != juce::File() && ! file.existsAsFile())
        markDirty();

    const auto& json = loaded.json;
    // A missing or non-array "bank" value gives null, and every bank is then initialized empty.
    const auto* bankArray = json.getProperty (JsonKey::bank, juce::var()).getArray();

    // A JSON value that is not an object gives favourite 0.
    favoriteIndex = json.isObject() ? (int) json.getProperty (JsonKey::favorite, 0) : 0;

    for (int i = 0; i < bankList.size(); ++i)
    {
        auto* bank = bankList.getUnchecked (i);

        if (bankArray != nullptr && i < bankArray->size())
            bank->loadFromJson (bankArray->getReference (i), modelFolder);
        else
            bank->initialize (modelFolder);
    }

    // An unreadable file leaves this false, which keeps deleteUnreferencedWavFiles() from removing
    // any sample.
    loadedCleanly = ! loaded.isUnreadable();
    sendChangeMessage();

    if (loaded.isUnreadable())
        return juce::Result::fail ("unreadable");

    return juce::Result::ok();
}

juce::var PdkModelImpl::saveToJson() const
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);

    juce::Array<juce::var> banks;

    // Each bank is written with its position in the list as its number.
    for (int i = 0; i < bankList.size(); ++i)
        banks.add (bankList.getUnchecked (i)->saveToJson (i));

    object->setProperty (JsonKey::favorite, favoriteIndex);
    object->setProperty (JsonKey::bank, banks);

    return result;
}

void PdkModelImpl::saveIfNeeded()
{
    if (! dirty)
        return;

    // The JSON is built by the lambda, so the record's current state is what gets written.
    lastSaveResult = RecordFile::save (
        jsonFile, saveGate, [this]
        { return saveToJson(); },
        bankList,
        loadedCleanly,
        getRetainedFileNames());

    // A failed save stays dirty and is tried again at the next change.
    if (lastSaveResult.wasOk())
        dirty = false;
    else if (onSaveFailed != nullptr)
        onSaveFailed (lastSaveResult);
}

void PdkModelImpl::deleteUnreferencedWavFiles() const
{
    // While a change is pending, the stored file may still name samples the slots have dropped, so
    // nothing is deleted until that change has been saved.
    if (loadedCleanly && ! dirty)
        RecordFile::deleteUnreferencedWavFiles (jsonFile, bankList, getRetainedFileNames());
}

std::set<juce::String> PdkModelImpl::getRetainedFileNames() const
{
    // With no retention set, the clean-up keeps no extra samples.
    return sampleRetention != nullptr ? sampleRetention->getRetainedFileNames (SampleRetention::Record::model) : std::set<juce::String>();
}

void PdkModelImpl::restoreFromJson (const juce::var& json)
{
    const auto* bankArray = json.getProperty (JsonKey::bank, juce::var()).getArray();

    for (int i = 0; i < bankList.size(); ++i)
    {
        auto* bank = bankList.getUnchecked (i);
        // A bank beyond the end of the stored array is given an empty var.
        const auto target = bankArray != nullptr && i < bankArray->size() ? bankArray->getReference (i) : juce::var();

        // Loading reads every slot's WAV header: only what differs is loaded again.
        if (juce::JSON::toString (bank->saveToJson (0), true) != juce::JSON::toString (target, true))
            bank->loadFromJson (target, baseFolder);
    }

    // Clamped here, as in setFavoriteIndex().
    favoriteIndex = juce::jlimit (0, bankList.size() - 1, (int) json.getProperty (JsonKey::favorite, 0));
    markDirty();
    sendChangeMessage();
}

void PdkModelImpl::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Any broadcaster in the tree only marks the record dirty; the timer does the writing.
    markDirty();
}

void PdkModelImpl::timerCallback()
{
    // Stopped first so the timer fires once per burst of changes.
    stopTimer();
    saveIfNeeded();
}
} // namespace padkit::dataset
