#pragma once

#include "padkit/dataset/TaskProgress.h"

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Writes the device set to a drive in the unit's layout: every slot's WAV,
    trimmed to its sample range, into its bank's folder, and the settings file
    last, so that a drive without a settings file is never mistaken for a
    finished export. */
class DeviceExporter
{
public:
    /** modelJson is the model's JSON object (its current state); the slots'
        WAV files are read from samplesFolder. With verifyAfterWriting, every
        file written is read back from the drive once it is synced and
        compared with what was written. */
    DeviceExporter (const juce::var& modelJson, const juce::File& samplesFolder, bool verifyAfterWriting = true);

    /** Fails with one of the data set's failure texts. A drive whose device
        folders are links, or a sample that is missing, is refused before
        anything is written or deleted. The new export, settings file
        included, is written into a hidden folder beside the previous one,
        which stays whole until the new one is complete, synced and read
        back: a failure, a cancel or a file that reads back differently leaves
        the previous export as it was. Only a failure while the files are
        moved over leaves the drive without a settings file, never with one
        naming the wrong files.

        The files are written without a sync each; the drive is synced as a
        whole before the previous export goes, again before the settings file
        is moved into place and once more after that, and nothing is reported
        done before that. A file that reads back differently fails with
        verifyFailure() naming it, one that cannot be written or moved into
        place with copyFailure() naming it (a sync that fails names the drive). */
    juce::Result writeTo (const juce::File& driveRoot, TaskProgress& progress) const;

    /** Where the new export is written, inside the device folder. */
    static constexpr const char* stagingFolderName = ".export-in-progress";

private:
    void writeStaged (juce::DynamicObject& settings, const juce::File& staging, juce::Array<juce::File>& staged, TaskProgress& progress) const;
    static void replacePreviousExport (const juce::Array<juce::File>& previous, const juce::Array<juce::File>& staged, const juce::File& staging, const juce::File& deviceFolder);

    /** Every sample the slots name is a regular, readable file of the
        samples folder: ErrorNotFound or ErrorInvalidFormat otherwise. */
    juce::Result checkSamples (const juce::DynamicObject& settings) const;
    /** Writes the slot's WAV into bankFolder; the file written, or none for an empty slot. */
    juce::File exportSlot (juce::DynamicObject& slot, const juce::File& bankFolder) const;

    juce::var json;
    juce::File samplesFolder;
    bool verify = true;
};
} // namespace padkit::dataset
