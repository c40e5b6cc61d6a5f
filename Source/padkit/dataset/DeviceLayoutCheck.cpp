#include "padkit/dataset/DeviceLayoutCheck.h"

#include "common/InputFileCheck.h"
#include "common/RealPath.h"
#include "padkit/dataset/DataSetErrors.h"
#include "padkit/dataset/DeviceLayout.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkCommon.h"
#include "padkit/dataset/RecordFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace padkit::dataset
{
namespace
{
    enum class Kind
    {
        missing,
        folder,
        file,
        other // a link, FIFO, device, or a path that cannot be examined
    };

    // What the path itself is; a link is never followed.
    Kind kindOf (const juce::File& file)
    {
        struct stat info
        {
        };

        if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return errno == ENOENT ? Kind::missing : Kind::other;

        if (S_ISDIR (info.st_mode))
            return Kind::folder;

        return S_ISREG (info.st_mode) ? Kind::file : Kind::other;
    }

    juce::String realPathOf (const juce::File& file)
    {
        char resolved[PATH_MAX];
        return ::realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr ? juce::String::fromUTF8 (resolved) : juce::String();
    }

    // The files export writes into a bank folder, and so the only ones it may replace.
    bool isExportedWavName (const juce::String& name)
    {
        return ! name.startsWithChar ('.') && name.endsWithIgnoreCase (".wav");
    }

    juce::Array<juce::File> visibleEntriesOf (const juce::File& folder)
    {
        return folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, "*", juce::File::FollowSymlinks::no);
    }

    // The device folder, when it and every folder above it up to the drive
    // root are real folders; an empty file when one of them is missing or a
    // plain file. safe is false when one of them is a link or stranger still.
    juce::File findRealDeviceFolder (const juce::File& driveRoot, bool& safe)
    {
        safe = true;
        auto folder = driveRoot;

        for (const auto& part : juce::StringArray::fromTokens (DeviceLayout::deviceFolderPath, "/", {}))
        {
            folder = folder.getChildFile (part);
            const auto kind = kindOf (folder);

            // A plain file in a folder's place is no way off the drive; export
            // fails on it when it makes its folders.
            if (kind != Kind::folder)
            {
                safe = kind != Kind::other;
                return {};
            }
        }

        return folder;
    }

    // A file that is not there is missing; anything else that is not a
    // regular, readable file is no part of a device layout.
    juce::Result failureForInput (const juce::File& file)
    {
        const auto problem = common::InputFileCheck::check (file);

        if (problem == common::InputFileCheck::Problem::none)
            return juce::Result::ok();

        return juce::Result::fail (problem == common::InputFileCheck::Problem::notFound ? ErrorNotFound : ErrorInvalidFormat);
    }

    // Below the drive, nothing read may be reached through a link: a WAV or
    // settings file linked to the user's secrets would be copied into the
    // data set, its backups and the next drive.
    juce::Result failureForDriveInput (const juce::File& file, const juce::File& driveRoot)
    {
        const auto kind = kindOf (file);

        if (kind == Kind::missing)
            return juce::Result::fail (ErrorNotFound);

        if (file.isSymbolicLink() || ! common::RealPath::isRealFolderBelow (file.getParentDirectory(), driveRoot))
            return juce::Result::fail (ErrorUnsafeDrive);

        return failureForInput (file);
    }

    // What the device plays: a WAV the reader takes, with sound in it, whose
    // header claims no more than the file holds. A text, JSON or truncated
    // file named .wav would become a slot that every later export refuses.
    bool isHonestSlotWav (const juce::File& file)
    {
        auto stream = file.createInputStream();

        if (stream == nullptr)
            return false;

        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));

        if (reader == nullptr || reader->lengthInSamples <= 0 || reader->numChannels < 1 || reader->numChannels > 2 || reader->bitsPerSample <= 0)
            return false;

        const auto bytesPerFrame = (juce::int64) reader->numChannels * (juce::int64) ((reader->bitsPerSample + 7) / 8);
        return reader->lengthInSamples <= file.getSize() / bytesPerFrame;
    }

    template <typename Function>
    void forEachSlot (const juce::var& settings, Function&& function)
    {
        if (const auto* banks = settings.getProperty (JsonKey::bank, {}).getArray())
            for (int b = 0; b < banks->size(); ++b)
                if (const auto* slots = banks->getReference (b).getProperty (JsonKey::slot, {}).getArray())
                    for (const auto& slot : *slots)
                        function (b, slot);
    }
} // namespace

juce::Result DeviceLayoutCheck::checkExportTarget (const juce::File& driveRoot)
{
    const auto unsafe = juce::Result::fail (ErrorUnsafeDrive);
    bool safe = true;
    const auto deviceFolder = findRealDeviceFolder (driveRoot, safe);

    if (! safe)
        return unsafe;

    if (deviceFolder == juce::File())
        return juce::Result::ok(); // export makes the folders itself

    // No folder on the way is a link, so this holds unless the drive changes
    // under us; it is the promise export makes, so it is checked as such.
    const auto root = realPathOf (driveRoot);
    const auto device = realPathOf (deviceFolder);

    if (root.isEmpty() || ! device.startsWith (root.endsWithChar ('/') ? root : root + "/"))
        return unsafe;

    if (kindOf (deviceFolder.getChildFile (DeviceLayout::settingsFileName)) == Kind::other)
        return unsafe;

    for (int b = 0; b < DeviceLimits::numBanks; ++b)
    {
        const auto bankFolder = DeviceLayout::getBankFolder (deviceFolder, b);
        const auto kind = kindOf (bankFolder);

        if (kind == Kind::other)
            return unsafe;

        if (kind != Kind::folder)
            continue;

        for (const auto& entry : visibleEntriesOf (bankFolder))
            if (isExportedWavName (entry.getFileName()) && kindOf (entry) == Kind::other)
                return unsafe;
    }

    return juce::Result::ok();
}

juce::Array<juce::File> DeviceLayoutCheck::findPreviousExport (const juce::File& driveRoot)
{
    juce::Array<juce::File> files;
    bool safe = true;
    const auto deviceFolder = findRealDeviceFolder (driveRoot, safe);

    if (! safe || deviceFolder == juce::File())
        return files;

    for (int b = 0; b < DeviceLimits::numBanks; ++b)
    {
        const auto bankFolder = DeviceLayout::getBankFolder (deviceFolder, b);

        if (kindOf (bankFolder) != Kind::folder)
            continue;

        for (const auto& entry : visibleEntriesOf (bankFolder))
            if (isExportedWavName (entry.getFileName()) && kindOf (entry) == Kind::file)
                files.add (entry);
    }

    if (const auto settings = deviceFolder.getChildFile (DeviceLayout::settingsFileName); kindOf (settings) == Kind::file)
        files.add (settings);

    return files;
}

bool DeviceLayoutCheck::isSettingsShape (const juce::var& json)
{
    if (! RecordFile::isModelShape (json))
        return false;

    const auto* banks = json.getProperty (JsonKey::bank, {}).getArray();

    if (banks == nullptr || banks->isEmpty() || banks->size() > DeviceLimits::numBanks)
        return false;

    for (const auto& bank : *banks)
    {
        const auto* slots = bank.getProperty (JsonKey::slot, {}).getArray();

        if (slots == nullptr || slots->size() > DeviceLimits::numSlotsPerBank)
            return false;
    }

    return true;
}

juce::Result DeviceLayoutCheck::checkSettingsFile (const juce::File& settingsFile, const juce::File& driveRoot)
{
    return failureForDriveInput (settingsFile, driveRoot);
}

juce::Result DeviceLayoutCheck::checkSlotFiles (const juce::var& settings, const juce::File& deviceFolder, const juce::File& driveRoot)
{
    auto result = juce::Result::ok();

    forEachSlot (settings, [&] (int bankIndex, const juce::var& slot)
                 {
                     const auto fileName = slot.getProperty (JsonKey::fileName, {}).toString();

                     if (result.failed() || fileName.isEmpty())
                         return;

                     // The name comes from the drive: it must stay inside its bank folder.
                     if (! PdkCommon::isPlainFileName (fileName))
                     {
                         result = juce::Result::fail (ErrorInvalidFormat);
                         return;
                     }

                     const auto wav = DeviceLayout::getBankFolder (deviceFolder, bankIndex).getChildFile (fileName);
                     result = failureForDriveInput (wav, driveRoot);

                     if (result.wasOk() && ! isHonestSlotWav (wav))
                         result = juce::Result::fail (ErrorInvalidFormat); });

    return result;
}
} // namespace padkit::dataset
