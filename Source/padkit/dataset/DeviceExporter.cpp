#include "padkit/dataset/DeviceExporter.h"

#include "common/AudioFileTools.h"
#include "common/CheckedFileWriter.h"
#include "common/FileCopy.h"
#include "common/FileSystemSync.h"
#include "common/InputFileCheck.h"
#include "common/JsonFile.h"
#include "padkit/dataset/DataSetErrors.h"
#include "padkit/dataset/DeviceLayout.h"
#include "padkit/dataset/DeviceLayoutCheck.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/ExportVerifier.h"
#include "padkit/dataset/PdkCommon.h"
#include "padkit/dataset/PdkSlot.h"

#include <cstdio>
#include <memory>

namespace padkit::dataset
{
DeviceExporter::DeviceExporter (const juce::var& modelJson, const juce::File& samples, bool verifyAfterWriting)
    : json (modelJson)
    , samplesFolder (samples)
    , verify (verifyAfterWriting)
{
}

juce::Result DeviceExporter::writeTo (const juce::File& driveRoot, TaskProgress& progress) const
{
    try
    {
        // The drive gets its own copy: the slot objects are changed on the way.
        const auto settingsJson = json.clone();
        auto* settings = settingsJson.getDynamicObject();

        if (settings == nullptr)
            DataSetFailure::raise (ErrorUnspecified);

        progress.throwIfCancelled();

        // A device folder that is a link (to the data set, say) would have
        // the old export deleted and the new one written wherever it leads.
        if (const auto target = DeviceLayoutCheck::checkExportTarget (driveRoot); target.failed())
            DataSetFailure::raise (target.getErrorMessage());

        // Every sample is there and readable before the previous export goes:
        // a missing one (or a FIFO, which would block the copy) would
        // otherwise leave the drive with neither export.
        if (const auto samples = checkSamples (*settings); samples.failed())
            DataSetFailure::raise (samples.getErrorMessage());

        // The new export is written beside the previous one, which stays whole
        // until the new one is: a full drive, a cancel or a drive that reads
        // back wrong leaves it as it was.
        const auto deviceFolder = DeviceLayout::getDeviceFolder (driveRoot);
        const auto staging = deviceFolder.getChildFile (stagingFolderName);
        const auto stagedSettings = staging.getChildFile (DeviceLayout::settingsFileName);
        const auto previous = DeviceLayoutCheck::findPreviousExport (driveRoot);

        // A leftover of an interrupted export; a link there is removed, never followed.
        staging.deleteRecursively (false);

        if (staging.exists() || staging.isSymbolicLink() || staging.createDirectory().failed())
            DataSetFailure::raise (copyFailure (stagingFolderName));

        // A sync that fails concerns the whole drive, which is named then.
        const auto syncDrive = [&driveRoot]
        {
            if (! common::FileSystemSync::syncFileSystemOf (driveRoot))
                DataSetFailure::raise (copyFailure (driveRoot.getFullPathName()));
        };

        juce::Array<juce::File> staged;
        ExportVerifier verifier;

        // The reading back gets the last part of the bar.
        const auto writingShare = verify ? 0.8 : 1.0;
        ScaledTaskProgress writingProgress (progress, writingShare);

        try
        {
            {
                // One sync of the whole drive below instead of one per file.
                // The checksums the reading back compares with are taken as
                // the bytes are written, not by reading every file once more.
                const common::CheckedFileWriter::ScopedDeferredSync deferred;
                const auto checksums = verify ? std::make_unique<common::CheckedFileWriter::ScopedChecksums>() : nullptr;
                writeStaged (*settings, staging, staged, writingProgress);

                // The settings file is staged, synced and read back with the
                // samples; only its move into place follows the changeover.
                if (common::JsonFile::writeAtomically (stagedSettings, settingsJson).failed())
                    DataSetFailure::raise (copyFailure (DeviceLayout::settingsFileName));

                if (checksums != nullptr)
                {
                    auto written = staged;
                    written.add (stagedSettings);

                    // A file whose checksum was not taken on the way is read once.
                    for (const auto& file : written)
                        if (! verifier.remember (file, checksums->find (file)) && ! verifier.remember (file))
                            DataSetFailure::raise (copyFailure (file.getRelativePathFrom (staging)));
                }
            }

            progress.throwIfCancelled();
            progress.setProgress (writingShare);
            syncDrive();

            // Read back before the previous export goes: a drive that lost
            // what it took is reported and keeps the export it had.
            if (verify)
                if (const auto differing = verifier.verify ([&] (double share)
                                                            { progress.setProgress (writingShare + (1.0 - writingShare) * share); });
                    differing != juce::File())
                    DataSetFailure::raise (verifyFailure (differing.getRelativePathFrom (staging)));

            // From here the drive changes over: the settings file goes first,
            // so that a drive is never left with one naming files of the other
            // export. Only what an earlier export wrote goes; anything else the
            // user keeps on the drive (notes, hidden bookkeeping, other
            // folders) stays.
            replacePreviousExport (previous, staged, staging, deviceFolder);

            // The samples are in their places on the drive before the
            // settings file that names them appears.
            syncDrive();

            // Moved in last: a settings file on the drive always belongs to a
            // complete export. And it is on the drive before we report
            // completion: users pull the drive as soon as the export says it is done.
            const auto settingsFile = DeviceLayout::getSettingsFile (driveRoot);

            if (std::rename (stagedSettings.getFullPathName().toRawUTF8(), settingsFile.getFullPathName().toRawUTF8()) != 0)
                DataSetFailure::raise (copyFailure (DeviceLayout::settingsFileName));

            // Removed before the last sync, which carries it along: removing
            // folders right after a sync waits for that sync's writes.
            staging.deleteRecursively (false);
            syncDrive();
        }
        catch (const DataSetFailure&)
        {
            staging.deleteRecursively (false);
            throw;
        }

        if (verify)
            progress.setProgress (1.0);
    }
    catch (const DataSetFailure& failure)
    {
        return juce::Result::fail (failure.text);
    }

    return juce::Result::ok();
}

void DeviceExporter::writeStaged (juce::DynamicObject& settings, const juce::File& staging, juce::Array<juce::File>& staged, TaskProgress& progress) const
{
    int slotsDone = 0;

    if (const auto* banks = settings.getProperty (JsonKey::bank).getArray())
    {
        for (int i = 0; i < banks->size(); ++i)
        {
            auto* bank = banks->getReference (i).getDynamicObject();

            if (bank == nullptr)
                DataSetFailure::raise (ErrorUnspecified);

            const auto bankFolder = DeviceLayout::getBankFolder (staging, i);

            if (bankFolder.createDirectory().failed())
                DataSetFailure::raise (copyFailure (bankFolder.getFileName()));

            if (const auto* slots = bank->getProperty (JsonKey::slot).getArray())
            {
                for (const auto& element : *slots)
                {
                    progress.throwIfCancelled();
                    progress.setProgress (DeviceLayout::getProgressAfterSlots (slotsDone++));

                    auto* slot = element.getDynamicObject();

                    if (slot == nullptr)
                        DataSetFailure::raise (ErrorUnspecified);

                    if (const auto written = exportSlot (*slot, bankFolder); written != juce::File())
                        staged.add (written);

                    PdkSlot::filterExportProperties (slot);
                }
            }
        }
    }
}

void DeviceExporter::replacePreviousExport (const juce::Array<juce::File>& previous, const juce::Array<juce::File>& staged, const juce::File& staging, const juce::File& deviceFolder)
{
    const auto settingsFile = deviceFolder.getChildFile (DeviceLayout::settingsFileName);

    if (previous.contains (settingsFile) && ! settingsFile.deleteFile())
        DataSetFailure::raise (copyFailure (DeviceLayout::settingsFileName));

    juce::Array<juce::File> replaced;

    for (const auto& file : staged)
    {
        const auto name = file.getRelativePathFrom (staging);
        const auto target = deviceFolder.getChildFile (name);

        // The bank folder was checked to be a real folder, or is made here.
        if (! target.getParentDirectory().isDirectory() && target.getParentDirectory().createDirectory().failed())
            DataSetFailure::raise (copyFailure (name));

        if (std::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            DataSetFailure::raise (copyFailure (name));

        replaced.add (target);
    }

    // Every bank gets its folder, as the device expects, empty ones too. The
    // emptied staging folders go now, carried by the next sync.
    for (const auto& bankFolder : staging.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no))
    {
        if (const auto target = deviceFolder.getChildFile (bankFolder.getFileName()); ! target.isDirectory())
            if (target.createDirectory().failed())
                DataSetFailure::raise (copyFailure (bankFolder.getFileName()));

        bankFolder.deleteRecursively (false);
    }

    for (const auto& file : previous)
        if (file != settingsFile && ! replaced.contains (file) && ! file.deleteFile())
            DataSetFailure::raise (copyFailure (file.getRelativePathFrom (deviceFolder)));
}

juce::Result DeviceExporter::checkSamples (const juce::DynamicObject& settings) const
{
    if (const auto* banks = settings.getProperty (JsonKey::bank).getArray())
        for (const auto& bank : *banks)
            if (const auto* slots = bank.getProperty (JsonKey::slot, {}).getArray())
                for (const auto& slot : *slots)
                    if (const auto fileName = slot.getProperty (JsonKey::fileName, {}).toString(); fileName.isNotEmpty())
                    {
                        if (! PdkCommon::isPlainFileName (fileName))
                            return juce::Result::fail (ErrorNotFound);

                        const auto problem = common::InputFileCheck::check (samplesFolder.getChildFile (fileName));

                        if (problem != common::InputFileCheck::Problem::none)
                            return juce::Result::fail (problem == common::InputFileCheck::Problem::notFound ? ErrorNotFound : ErrorInvalidFormat);
                    }

    return juce::Result::ok();
}

juce::File DeviceExporter::exportSlot (juce::DynamicObject& slot, const juce::File& bankFolder) const
{
    const auto fileName = slot.getProperty (JsonKey::fileName).toString();

    if (fileName.isEmpty())
        return {};

    const auto source = samplesFolder.getChildFile (fileName);

    if (! PdkCommon::isPlainFileName (fileName) || ! source.existsAsFile())
        DataSetFailure::raise (ErrorNotFound);

    const auto name = PdkCommon::decomposeFilename (fileName);
    const auto target = bankFolder.getNonexistentChildFile (name.baseName, name.extension, true);

    const auto start = (juce::int64) slot.getProperty (JsonKey::startSample);
    const auto end = (juce::int64) slot.getProperty (JsonKey::endSample);
    const auto length = (juce::int64) slot.getProperty (JsonKey::sampleNum);

    // Named as it would lie in the device folder.
    const auto written = start == 0 && end == length
                             ? common::FileCopy::copy (source, target)
                             : common::AudioFileTools::createTrimmedWav (source, { start, juce::jmax (start, end) }, target).wasOk();

    if (! written)
        DataSetFailure::raise (copyFailure (target.getRelativePathFrom (bankFolder.getParentDirectory())));

    slot.setProperty (JsonKey::fileName, target.getFileName());
    return target;
}
} // namespace padkit::dataset
