#pragma once

#include "common/JsonFile.h"
#include "padkit/dataset/PdkBank.h"
#include "padkit/dataset/PdkCommon.h"
#include "padkit/dataset/SampleRetention.h"
#include "padkit/dataset/SaveGate.h"

#include <functional>
#include <set>

namespace padkit::dataset
{
/** The load and save steps shared by the model and the bank collection.

    Saving writes the JSON file through the checked writer; only once it is
    durably in place are the WAV files of the samples folder that no slot
    names any more deleted, and only when the record was loaded from a file
    that could be read (otherwise those WAV files are what the kept file
    names, and they are all the user has). */
class RecordFile
{
public:
    /** What loading a record's file gave. */
    struct Loaded
    {
        common::JsonFile::ReadResult::Status status = common::JsonFile::ReadResult::Status::missing;
        juce::var json;          // an object when status is ok
        juce::File keptAs;       // where an unreadable file was moved to
        bool keptFailed = false; // an unreadable file could not be moved aside

        bool isUnreadable() const noexcept { return status == common::JsonFile::ReadResult::Status::unreadable; }
    };

    /** Reads a record's file and checks its shape with isValidShape. A file
        that exists but cannot be read or has the wrong shape is moved aside as
        "<name>.unreadable-<time>" and kept; it is never treated as empty. */
    static Loaded load (const juce::File& jsonFile, const std::function<bool (const juce::var&)>& isValidShape);

    /** model.json: an object, "favorite" a number, "bank" an array of banks. */
    static bool isModelShape (const juce::var& json);

    /** bankcollection.json: an object whose "bankcollection" is an array of banks. */
    static bool isCollectionShape (const juce::var& json);

    /** Whether load() would take the file as it is: readable, of the shape. */
    static bool isReadable (const juce::File& jsonFile, bool (*isValidShape) (const juce::var&));

    /** The files kept aside by load() in a folder, oldest first. While one is
        there, the folder's samples are never cleaned up. */
    static juce::Array<juce::File> findKeptUnreadableFiles (const juce::File& folder);

    static constexpr const char* unreadableMarker = ".unreadable-";

    /** Copies the files kept aside in fromFolder into toFolder, which is about
        to replace it: they stay until the user removes them. Only regular
        files are copied. False when a copy failed. */
    static bool carryKeptUnreadableFiles (const juce::File& fromFolder, const juce::File& toFolder);

    /** Writes the record's JSON file, unless it already holds exactly that
        text; then, if cleanUp allows it, deletes the WAV files that no slot
        names and the retained names do not keep.
        Fails (the record then stays dirty) when there is no file yet, saves
        are held back by the gate, or the write failed. */
    template <typename BankRange>
    static juce::Result save (const juce::File& jsonFile, SaveGate* gate, const std::function<juce::var()>& makeJson, const BankRange& banks, bool cleanUp, const std::set<juce::String>& retained = {})
    {
        if (jsonFile == juce::File())
            return juce::Result::fail ("the file could not be read and was not replaced");

        const SaveGate::ScopedSave save (gate);

        if (! save.isAllowed())
            return juce::Result::fail ("saving is held back");

        const auto text = common::JsonFile::toText (makeJson());

        // A record marked changed by change messages that changed nothing (a
        // load, a setting put back) leaves its file alone: the file already
        // holds these bytes, written and synced by an earlier save.
        if (! common::JsonFile::holdsText (jsonFile, text))
            if (const auto written = common::JsonFile::writeTextAtomically (jsonFile, text); written.failed())
                return written;

        if (cleanUp)
            deleteUnreferencedWavFiles (jsonFile, banks, retained);

        return juce::Result::ok();
    }

    /** Deletes the WAV files of the record's samples folder that no slot of
        the banks names and that are not retained (file names in that folder),
        unless an unreadable file is kept beside jsonFile. */
    template <typename BankRange>
    static void deleteUnreferencedWavFiles (const juce::File& jsonFile, const BankRange& banks, const std::set<juce::String>& retained = {})
    {
        if (! jsonFile.existsAsFile() || ! findKeptUnreadableFiles (jsonFile.getParentDirectory()).isEmpty())
            return;

        const auto samplesFolder = PdkCommon::getSamplesFolderForBaseFolder (jsonFile.getParentDirectory());
        std::set<juce::File> referenced;

        // What the stored file names stays too: a change the record has not
        // heard of yet (its change message is still queued) must not cost
        // the stored file its samples. A file that cannot be read keeps all.
        const auto stored = common::JsonFile::readChecked (jsonFile);

        if (! stored.isOk())
            return;

        for (const auto& name : namedSampleFiles (stored.value))
            referenced.insert (samplesFolder.getChildFile (name));

        for (const auto& name : retained)
            if (PdkCommon::isPlainFileName (name))
                referenced.insert (samplesFolder.getChildFile (name));

        for (const auto* bank : banks)
            for (const auto* slot : bank->getSlotList())
                if (const auto wav = slot->getActualAudioFilePath(); wav != juce::File())
                    referenced.insert (wav);

        PdkCommon::deleteUnreferencedWavFiles (samplesFolder, referenced);
    }

    /** The plain file names the slots of a model.json or bankcollection.json name. */
    static std::set<juce::String> namedSampleFiles (const juce::var& json);

    /** Adds the plain file names the slots of one bank object name. */
    static void addNamedSampleFiles (const juce::var& bank, std::set<juce::String>& names);

private:
    RecordFile() = delete;
};
} // namespace padkit::dataset
