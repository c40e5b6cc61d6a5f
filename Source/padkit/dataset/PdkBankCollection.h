#pragma once

#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkBank.h"

#include <functional>
#include <memory>

namespace padkit::dataset
{
class SaveGate;
class SampleRetention;

/** The user's library of up to 100 saved banks, stored in bankcollection.json
    with its own samples folder. It saves itself 3 seconds after the last change. */
class PdkBankCollection : public juce::ChangeBroadcaster
{
public:
    static std::unique_ptr<PdkBankCollection> createInstance();

    /** The number of banks stored in a bankcollection.json, without loading them. */
    static int staticDetectStoredCollectionSize (const juce::File& jsonFile);

    ~PdkBankCollection() override = default;

    virtual PdkBank* const* begin() const = 0;
    virtual PdkBank* const* end() const = 0;
    virtual PdkBank** begin() = 0;
    virtual PdkBank** end() = 0;

    /** The bank at the index, or null outside 0 to size - 1. */
    virtual PdkBank::Ptr operator[] (int index) const = 0;

    /** The index of this very bank object, or -1. */
    virtual int indexOf (const PdkBank* bank) const = 0;
    virtual int size() const = 0;

    virtual void swap (int a, int b) = 0;
    virtual void move (int from, int to) = 0;
    virtual void remove (int index) = 0;

    /** Stores a copy of the bank (with copies of its WAV files); null when the
        collection is full or the copy fails. */
    virtual PdkBank::Ptr add (const PdkBank* bank) = 0;
    virtual PdkBank::Ptr insert (int index, const PdkBank* bank) = 0;

    /** Puts a copy of the bank in the place of entry index, also when the
        collection is full; the old entry and its WAV files go only once the
        copy is complete. Null, with the entry untouched, when the copy fails
        or there is no such entry. */
    virtual PdkBank::Ptr replace (int index, const PdkBank* bank) = 0;

    /** Removes every bank and deletes their WAV files. */
    virtual void deleteContent() = 0;

    /** Loads bankcollection.json. A missing file gives an empty collection; a
        file that cannot be read is moved aside and kept, the collection is
        empty, its samples are never cleaned up, and the result fails. */
    virtual juce::Result loadFromJsonFile (const juce::File& file) = 0;

    /** Writes bankcollection.json now if anything changed since the last write. */
    virtual void saveIfNeeded() = 0;

    /** True while a change has not reached the file (a failed save included). */
    virtual bool hasUnsavedChanges() const = 0;

    /** How the last save ended. */
    virtual juce::Result getLastSaveResult() const = 0;

    /** Called on the message thread each time a save fails (the window shows
        it; the change stays pending and is saved again at the next change). */
    virtual void setSaveFailureCallback (std::function<void (const juce::Result&)> callback) = 0;

    /** Deletes the samples no bank names, when the collection was loaded from
        a readable file and everything is saved. */
    virtual void deleteUnreferencedWavFiles() const = 0;

    /** The content of bankcollection.json for the current state. */
    virtual juce::var saveToJson() const = 0;

    /** Lets the data set hold saves back while it replaces the stored files. */
    virtual void setSaveGate (SaveGate* gate) = 0;

    /** Puts back a state that saveToJson() gave, in place: entries whose
        content is unchanged keep their bank objects, and the change is saved
        like any edit. No WAV file is copied or deleted. */
    virtual void restoreFromJson (const juce::var& json) = 0;

    /** Samples the clean-up keeps although no bank names them; may be null. */
    virtual void setSampleRetention (const SampleRetention* retention) = 0;
};
} // namespace padkit::dataset
