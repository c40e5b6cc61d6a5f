#include "padkit/dataset/DeviceImporter.h"

#include "common/FileCopy.h"
#include "common/JsonFile.h"
#include "padkit/dataset/DataSetErrors.h"
#include "padkit/dataset/DeviceLayout.h"
#include "padkit/dataset/DeviceLayoutCheck.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/FolderSwap.h"
#include "padkit/dataset/PdkCommon.h"
#include "padkit/dataset/PdkSlot.h"
#include "padkit/dataset/RecordFile.h"

namespace padkit::dataset
{
DeviceImporter::DeviceImporter (const juce::File& project, std::function<void()> beforeReplacingModel)
    : projectFolder (project)
    , beforeReplacing (std::move (beforeReplacingModel))
{
}

juce::Result DeviceImporter::readFrom (const juce::File& driveRoot, TaskProgress& progress)
{
    replaced = false;
    juce::File workFolder;
    auto result = juce::Result::ok();

    try
    {
        // A device set kept aside as unreadable names the samples of the
        // model folder, which the import would replace: they stay until the
        // user has recovered what they need and removed the kept file.
        if (! RecordFile::findKeptUnreadableFiles (projectFolder.getChildFile ("model")).isEmpty())
            DataSetFailure::raise (ErrorInvalidFormat);

        const auto settingsJson = readSettings (driveRoot);
        auto* settings = settingsJson.getDynamicObject();
        const auto deviceFolder = DeviceLayout::getDeviceFolder (driveRoot);

        // The whole layout is checked before the first copy: a drive that
        // cannot be imported is refused at once, however far in its fault lies.
        if (const auto files = DeviceLayoutCheck::checkSlotFiles (settingsJson, deviceFolder, driveRoot); files.failed())
            DataSetFailure::raise (files.getErrorMessage());

        workFolder = projectFolder.getNonexistentChildFile ("tmp", {}, true);
        const auto newModelFolder = workFolder.getChildFile ("model");
        const auto samplesFolder = PdkCommon::getSamplesFolderForBaseFolder (newModelFolder);

        if (samplesFolder.createDirectory().failed())
            DataSetFailure::raise (ErrorCopy);

        int slotsDone = 0;

        if (const auto* banks = settings->getProperty (JsonKey::bank).getArray())
        {
            for (int i = 0; i < banks->size(); ++i)
            {
                auto* bank = banks->getReference (i).getDynamicObject();

                if (bank == nullptr)
                    DataSetFailure::raise (ErrorInvalidFormat);

                const auto bankFolder = DeviceLayout::getBankFolder (deviceFolder, i);

                if (const auto* slots = bank->getProperty (JsonKey::slot).getArray())
                {
                    for (const auto& element : *slots)
                    {
                        progress.throwIfCancelled();
                        progress.setProgress (DeviceLayout::getProgressAfterSlots (slotsDone++));

                        auto* slot = element.getDynamicObject();

                        if (slot == nullptr)
                            DataSetFailure::raise (ErrorInvalidFormat);

                        importSlot (*slot, bankFolder, samplesFolder);
                    }
                }
            }
        }

        progress.throwIfCancelled();
        progress.setProgress (1.0);

        // Every other key of the settings file is kept as it is.
        const auto newModelJson = newModelFolder.getChildFile ("model.json");

        if (common::JsonFile::writeAtomically (newModelJson, settingsJson).failed())
            DataSetFailure::raise (ErrorCopy);

        // Read back as the next opening will read it: a model that would be
        // kept aside as unreadable must not replace the one the user has.
        if (! RecordFile::isReadable (newModelJson, RecordFile::isModelShape))
            DataSetFailure::raise (ErrorInvalidFormat);

        replaceModelFolder (newModelFolder);
    }
    catch (const DataSetFailure& failure)
    {
        result = juce::Result::fail (failure.text);
    }

    // A swap that could not even be undone left its journal: the recovery at
    // the next opening needs the work folder.
    if (workFolder != juce::File() && ! FolderSwap::hasPendingJournal (projectFolder))
        workFolder.deleteRecursively();

    return result;
}

juce::var DeviceImporter::readSettings (const juce::File& driveRoot) const
{
    const auto file = DeviceLayout::getSettingsFile (driveRoot);

    if (const auto usable = DeviceLayoutCheck::checkSettingsFile (file, driveRoot); usable.failed())
        DataSetFailure::raise (usable.getErrorMessage());

    if (file.getSize() > maxSettingsFileSize)
        DataSetFailure::raise (ErrorInvalidFormat);

    const auto read = common::JsonFile::readChecked (file);
    const auto json = read.value;

    // A file that parses but is not what the device writes ("{}", banks of
    // the wrong type) is not a device layout: importing it would replace the
    // device set by an empty or unreadable one.
    if (! read.isOk() || ! DeviceLayoutCheck::isSettingsShape (json))
        DataSetFailure::raise (ErrorInvalidFormat);

    return json;
}

void DeviceImporter::importSlot (juce::DynamicObject& slot, const juce::File& bankFolder, const juce::File& samplesFolder) const
{
    juce::File target;
    juce::String displayBase;
    const auto fileName = slot.getProperty (JsonKey::fileName).toString();

    if (fileName.isNotEmpty())
    {
        // The name comes from the drive: it must stay inside the bank folder.
        if (! PdkCommon::isPlainFileName (fileName))
            DataSetFailure::raise (ErrorInvalidFormat);

        const auto source = bankFolder.getChildFile (fileName);

        if (! source.existsAsFile())
            DataSetFailure::raise (ErrorNotFound);

        auto name = PdkCommon::decomposeFilename (fileName);
        name.baseName = PdkCommon::makeSafeFileBase (name.baseName);
        name.extension = PdkCommon::removeControlCharacters (name.extension);
        target = samplesFolder.getNonexistentChildFile (name.baseName, name.extension, true);

        if (! common::FileCopy::copy (source, target))
            DataSetFailure::raise (ErrorCopy);

        displayBase = name.baseName;
    }

    PdkSlot::injectImportProperties (&slot, target, displayBase);
}

void DeviceImporter::replaceModelFolder (const juce::File& newModelFolder)
{
    const auto previous = projectFolder.getNonexistentChildFile ("tmp", {}, true);

    if (beforeReplacing != nullptr)
        beforeReplacing();

    // Journaled: a crash between the renames is rolled back at the next opening.
    FolderSwap swap (projectFolder);

    if (projectFolder.getChildFile ("model").exists())
        swap.addMove ("model", previous.getFileName());

    swap.addMove (newModelFolder.getRelativePathFrom (projectFolder), "model");
    swap.addLeftover (previous.getFileName());

    if (swap.run().failed())
        DataSetFailure::raise (ErrorCopy);

    replaced = true;
}
} // namespace padkit::dataset
