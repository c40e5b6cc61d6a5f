#include "padkit/dataset/PdkDataSetImpl.h"

#include "common/AppConstants.h"
#include "common/JsonFile.h"
#include "padkit/dataset/DeviceExporter.h"
#include "padkit/dataset/DeviceImporter.h"
#include "padkit/dataset/FileOutputStreamWithCallback.h"
#include "padkit/dataset/ZipEntryChecksums.h"
#include "padkit/dataset/ZipFileUncompressEntry.h"
#include "padkit/dataset/ZipPackageWriter.h"

#include <cstdio>

namespace padkit::dataset
{
namespace
{
    const juce::String modelFolderName ("model");
    const juce::String bankCollectionFolderName ("bankcollection");

    juce::MemoryBlock toJsonBlock (const juce::var& json)
    {
        const auto text = common::JsonFile::toText (json);
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    // Adds the WAV file of every slot that has one; a missing file makes the
    // package useless for a restore, so it fails the backup.
    template <typename BankRange>
    juce::int64 addSlotFiles (ZipPackageWriter& zip, const BankRange& banks, const juce::String& folder)
    {
        juce::int64 total = 0;

        for (auto* bank : banks)
        {
            for (auto* slot : bank->getSlotList())
            {
                const auto wav = slot->getActualAudioFilePath();

                if (wav == juce::File())
                    continue;

                if (! wav.existsAsFile())
                    DataSetFailure::raise (ErrorNotFound);

                zip.addFile (wav, folder + "/samples/" + wav.getFileName());
                total += wav.getSize();
            }
        }

        return total;
    }
} // namespace

PdkDataSetImpl::PdkDataSetImpl()
    : model (PdkModel::createInstance())
    , bankCollection (PdkBankCollection::createInstance())
    , clipboard (std::make_unique<PdkClipboard>())
{
    // Made here, on the message thread, so that workers only ever copy it.
    masterReference.getSharedPointer (this);

    model->setSaveGate (&saveGate);
    bankCollection->setSaveGate (&saveGate);
    openProjectFolder();
}

PdkDataSetImpl::~PdkDataSetImpl()
{
    clipboard.reset();
    bankCollection.reset();
    model.reset();
}

juce::File PdkDataSetImpl::getModelJsonPath()
{
    return common::AppConstants::getProjectDir().getChildFile (modelFolderName).getChildFile ("model.json");
}

juce::File PdkDataSetImpl::getBankCollectionJsonPath()
{
    return common::AppConstants::getProjectDir().getChildFile (bankCollectionFolderName).getChildFile ("bankcollection.json");
}

juce::File PdkDataSetImpl::getFactorySamplesFolder() const
{
    return common::AppConstants::getFactorySamplesDir();
}

juce::File PdkDataSetImpl::getProjectFolder() const
{
    return common::AppConstants::getProjectDir();
}

void PdkDataSetImpl::openProjectFolder()
{
    const auto projectFolder = getProjectFolder();

    if (! projectFolder.isDirectory())
        projectFolder.createDirectory();

    model->loadFromJsonFile (getModelJsonPath());
    bankCollection->loadFromJsonFile (getBankCollectionJsonPath());
}

//==============================================================================
juce::Result PdkDataSetImpl::saveToProjectPackage (const juce::File& package, juce::ThreadWithProgressWindow* window) const
{
    WindowTaskProgress progress (window);
    return saveToProjectPackage (package, progress);
}

juce::Result PdkDataSetImpl::saveToProjectPackage (const juce::File& package, TaskProgress& progress) const
{
    const auto workFile = package.getParentDirectory().getNonexistentChildFile ("tmp", {}, true);
    auto result = juce::Result::ok();

    try
    {
        // The JSON entries are made from the records themselves rather than
        // from the files, which may be up to 3 seconds behind: the package's
        // JSON then always names exactly the WAV files packed with it.
        ZipPackageWriter zip;
        const auto now = juce::Time::getCurrentTime();
        juce::int64 total = 0;

        const auto modelJson = toJsonBlock (model->saveToJson());
        zip.addEntry (modelJson, modelFolderName + "/model.json", now);
        total += (juce::int64) modelJson.getSize();
        total += addSlotFiles (zip, model->getBankList(), modelFolderName);

        const auto collectionJson = toJsonBlock (bankCollection->saveToJson());
        zip.addEntry (collectionJson, bankCollectionFolderName + "/bankcollection.json", now);
        total += (juce::int64) collectionJson.getSize();
        total += addSlotFiles (zip, *bankCollection, bankCollectionFolderName);

        progress.throwIfCancelled();

        {
            FileOutputStreamWithCallback out (workFile);

            if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
                DataSetFailure::raise (ErrorCopy);

            // The bar counts the package as half the size of its input.
            const auto half = juce::jmax (1.0, (double) total / 2.0);
            out.setProgressCallback (juce::jmax ((juce::int64) 128, total / 200),
                                     [&progress, half] (juce::int64 position)
                                     {
                                         progress.throwIfCancelled();
                                         progress.setProgress (juce::jmin (1.0, (double) position / half));
                                     });
            out.setWriteFailureCallback ([]
                                         { DataSetFailure::raise (ErrorCopy); });

            if (zip.writeToStream (out, 9).failed())
                DataSetFailure::raise (ErrorCopy);

            out.flush();

            if (out.getStatus().failed())
                DataSetFailure::raise (ErrorCopy);
        }

        progress.throwIfCancelled();
        progress.setProgress (1.0);

        // rename() replaces the old package in one step: there is never a
        // moment without a complete package under its name.
        if (std::rename (workFile.getFullPathName().toRawUTF8(), package.getFullPathName().toRawUTF8()) != 0)
            DataSetFailure::raise (ErrorCopy);
    }
    catch (const DataSetFailure& failure)
    {
        result = juce::Result::fail (failure.text);
    }

    if (workFile.existsAsFile())
        workFile.deleteFile();

    return result;
}

//==============================================================================
juce::Result PdkDataSetImpl::restoreFromProjectPackage (const juce::File& package, juce::ThreadWithProgressWindow* window)
{
    WindowTaskProgress progress (window);
    return restoreFromProjectPackage (package, progress);
}

juce::Result PdkDataSetImpl::restoreFromProjectPackage (const juce::File& package, TaskProgress& progress)
{
    const auto projectFolder = getProjectFolder();
    const auto workFolder = projectFolder.getNonexistentChildFile ("tmp", {}, true);
    const auto modelJsonPath = getModelJsonPath();
    const auto collectionJsonPath = getBankCollectionJsonPath();

    auto result = juce::Result::ok();
    bool replaced = false;

    try
    {
        juce::ZipFile zip (package);
        const ZipEntryChecksums checksums (package);
        const auto numEntries = zip.getNumEntries();

        if (! checksums.isValid() || checksums.size() != numEntries)
            DataSetFailure::raise (ErrorInvalidFormat);
        bool sawModel = false, sawCollection = false;
        juce::int64 totalSize = 0;

        for (int i = 0; i < numEntries; ++i)
        {
            const auto* entry = zip.getEntry (i);

            if (entry == nullptr || ! checksums.getChecksum (i, entry->filename))
                DataSetFailure::raise (ErrorInvalidFormat);

            const auto target = projectFolder.getChildFile (entry->filename.replaceCharacter ('\\', '/'));
            sawModel = sawModel || target == modelJsonPath;
            sawCollection = sawCollection || target == collectionJsonPath;
            totalSize += entry->uncompressedSize;
        }

        if (! (sawModel && sawCollection))
            DataSetFailure::raise (ErrorInvalidFormat);

        // Refuse early rather than fill the disk and fail half-way.
        const auto freeSpace = projectFolder.getBytesFreeOnVolume();

        if (freeSpace > 0 && totalSize > freeSpace)
            DataSetFailure::raise (ErrorCopy);

        if (! workFolder.createDirectory())
            DataSetFailure::raise (ErrorCopy);

        for (int i = 0; i < numEntries; ++i)
        {
            progress.throwIfCancelled();
            progress.setProgress ((double) i / (double) numEntries);

            const auto checksum = checksums.getChecksum (i, zip.getEntry (i)->filename);

            if (ZipFileUncompressEntry (zip, i, workFolder, true, false, checksum).failed())
                DataSetFailure::raise (ErrorCopy);
        }

        progress.throwIfCancelled();
        progress.setProgress (1.0);

        // From here the stored files change: keep the autosaves out until the
        // records have been reloaded from the new files.
        saveGate.close();
        replaceStoredFolders (workFolder, projectFolder);
        replaced = true;
    }
    catch (const DataSetFailure& failure)
    {
        result = juce::Result::fail (failure.text);
    }

    workFolder.deleteRecursively();
    postReload (replaced);
    return result;
}

void PdkDataSetImpl::replaceStoredFolders (const juce::File& workFolder, const juce::File& projectFolder)
{
    const auto newModel = workFolder.getChildFile (modelFolderName);
    const auto newCollection = workFolder.getChildFile (bankCollectionFolderName);

    if (! newModel.isDirectory() || ! newCollection.isDirectory())
        DataSetFailure::raise (ErrorCopy);

    // The previous folders are kept aside until both new ones are in place,
    // and put back if any move fails.
    const auto previous = projectFolder.getNonexistentChildFile ("tmp", {}, true);

    if (! previous.createDirectory())
        DataSetFailure::raise (ErrorCopy);

    struct Move
    {
        juce::File from, to;
    };

    std::vector<Move> done;

    const auto moveOrRollBack = [&] (const juce::File& from, const juce::File& to)
    {
        if (from.moveFileTo (to))
        {
            done.push_back ({ from, to });
            return;
        }

        for (auto it = done.rbegin(); it != done.rend(); ++it)
            it->to.moveFileTo (it->from);

        previous.deleteRecursively();
        DataSetFailure::raise (ErrorCopy);
    };

    const auto modelFolder = projectFolder.getChildFile (modelFolderName);
    const auto collectionFolder = projectFolder.getChildFile (bankCollectionFolderName);

    if (modelFolder.exists())
        moveOrRollBack (modelFolder, previous.getChildFile (modelFolderName));

    if (collectionFolder.exists())
        moveOrRollBack (collectionFolder, previous.getChildFile (bankCollectionFolderName));

    moveOrRollBack (newModel, modelFolder);
    moveOrRollBack (newCollection, collectionFolder);

    previous.deleteRecursively();
}

void PdkDataSetImpl::postReload (bool storedFilesReplaced)
{
    juce::WeakReference<PdkDataSetImpl> weakThis (this);

    juce::MessageManager::callAsync ([weakThis, storedFilesReplaced]
                                     {
                                         if (auto* self = weakThis.get())
                                             self->reloadAfterLongOperation (storedFilesReplaced); });
}

void PdkDataSetImpl::reloadAfterLongOperation (bool storedFilesReplaced)
{
    saveGate.open();

    // When the stored files did not change, edits of the last seconds are
    // written first, so the reload does not drop them.
    if (! storedFilesReplaced)
    {
        model->saveIfNeeded();
        bankCollection->saveIfNeeded();
    }

    openProjectFolder();
}

//==============================================================================
juce::Result PdkDataSetImpl::ImportFromDevice (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window)
{
    WindowTaskProgress progress (window);
    return ImportFromDevice (driveRoot, progress);
}

juce::Result PdkDataSetImpl::ImportFromDevice (const juce::File& driveRoot, TaskProgress& progress)
{
    // Saves into the model folder are held back from just before it is
    // swapped until the records have been reloaded.
    DeviceImporter importer (getProjectFolder(), [this]
                             { saveGate.close(); });
    const auto result = importer.readFrom (driveRoot, progress);
    const auto modelReplaced = importer.hasReplacedModelFolder();

    juce::WeakReference<PdkDataSetImpl> weakThis (this);
    juce::MessageManager::callAsync ([weakThis, modelReplaced]
                                     {
                                         if (auto* self = weakThis.get())
                                             self->reloadAfterImport (modelReplaced); });
    return result;
}

void PdkDataSetImpl::reloadAfterImport (bool modelReplaced)
{
    saveGate.open();

    // Only the model's file may have changed: pending edits of the collection
    // (and of the model, when the import failed) are written before the reload.
    if (! modelReplaced)
        model->saveIfNeeded();

    bankCollection->saveIfNeeded();
    openProjectFolder();
}

juce::Result PdkDataSetImpl::exportToDevice (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window) const
{
    WindowTaskProgress progress (window);
    return exportToDevice (driveRoot, progress);
}

juce::Result PdkDataSetImpl::exportToDevice (const juce::File& driveRoot, TaskProgress& progress) const
{
    const auto samplesFolder = PdkCommon::getSamplesFolderForBaseFolder (getModelJsonPath().getParentDirectory());
    return DeviceExporter (model->saveToJson(), samplesFolder).writeTo (driveRoot, progress);
}
} // namespace padkit::dataset
