#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Decides whether a drive's device layout may be written or read, before
    export or import touches anything.

    A drive comes from outside: its folders may be links into the user's data
    or elsewhere, its settings file may parse and still not be what the
    device writes. Every check answers with one of the data set's failure
    texts, so export and import fail the same way whichever check refused. */
class DeviceLayoutCheck
{
public:
    /** Export may write only when none of the top folder, the device folder,
        the bank folders and the files it replaces (the bank folders' WAV
        files and the settings file) is a link, FIFO or device, and the device
        folder lies below driveRoot; no link is followed. Fails with
        ErrorUnsafeDrive. */
    static juce::Result checkExportTarget (const juce::File& driveRoot);

    /** The shape the device writes: a model.json shape (as the data set's
        own reader demands) with 1 to 15 banks, each an object holding an
        array of at most 4 slot objects. */
    static bool isSettingsShape (const juce::var& json);

    /** The settings file may be opened (a regular, readable file: a FIFO in
        its place would block the import) and read, and neither it nor a
        folder between it and driveRoot is a link. Fails with ErrorNotFound
        when there is none, with ErrorUnsafeDrive for a link, otherwise with
        ErrorInvalidFormat. */
    static juce::Result checkSettingsFile (const juce::File& settingsFile, const juce::File& driveRoot);

    /** Every WAV the settings name lies, as a plain name, in its bank's folder
        and is a regular, readable file reached through no link from
        driveRoot, and a WAV with sound in it whose header claims no more than
        the file holds. Fails with ErrorInvalidFormat for a name leading out
        of its folder, a file that is not a regular file or not such a WAV,
        with ErrorUnsafeDrive for a link and with ErrorNotFound for a missing
        file. */
    static juce::Result checkSlotFiles (const juce::var& settings, const juce::File& deviceFolder, const juce::File& driveRoot);

    /** The WAV files an earlier export wrote into the bank folders, with the
        settings file: all that export ever deletes. Only regular files, never
        a link or anything below a link. */
    static juce::Array<juce::File> findPreviousExport (const juce::File& driveRoot);

private:
    DeviceLayoutCheck() = delete;
};
} // namespace padkit::dataset
