#include "padkit/dataset/PdkDataSetImpl.h"

#include "common/AppConstants.h"
#include "common/CheckedFileWriter.h"
#include "common/FileSystemSync.h"
#include "common/InputFileCheck.h"
#include "common/JsonFile.h"
#include "common/ProjectLock.h"
#include "common/RealPath.h"
#include "padkit/dataset/DeviceExporter.h"
#include "padkit/dataset/DeviceImporter.h"
#include "padkit/dataset/FileOutputStreamWithCallback.h"
#include "padkit/dataset/FolderSwap.h"
#include "padkit/dataset/PackageContentCheck.h"
#include "padkit/dataset/PackageExtractor.h"
#include "padkit/dataset/RecordFile.h"
#include "padkit/dataset/ZipPackageReader.h"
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

    // Adds the WAV file of every slot that has one; a missing or unreadable
    // file makes the package useless for a restore, so it fails the backup.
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

                // A FIFO in a sample's place would block the packing for ever.
                if (const auto problem = common::InputFileCheck::check (wav); problem != common::InputFileCheck::Problem::none)
                    DataSetFailure::raise (problem == common::InputFileCheck::Problem::notFound ? ErrorNotFound : ErrorInvalidFormat);

                zip.addFile (wav, folder + "/samples/" + wav.getFileName());
                total += wav.getSize();
            }
        }

        return total;
    }
} // namespace

bool PdkDataSetImpl::isPlausibleEntryName (const juce::String& name)
{
    // Checked before the name becomes a path: thousands of folder levels
    // would make every path operation on it crawl.
    if (name.getNumBytesAsUTF8() > maxEntryNameBytes)
        return false;

    const auto parts = juce::StringArray::fromTokens (name.replaceCharacter ('\\', '/'), "/", {});

    if (parts.size() > maxEntryNameDepth)
        return false;

    for (const auto& part : parts)
        if (part.getNumBytesAsUTF8() > maxEntryPartBytes)
            return false;

    return true;
}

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

    // Only the holder of the lock may move and delete: another program may be
    // in the middle of the very work whose traces these are.
    const auto owned = common::ProjectLock::isHeldByThisProcess (projectFolder);

    if (owned && FolderSwap::recover (projectFolder))
        tidyLeftovers (projectFolder);

    const auto modelLoaded = model->loadFromJsonFile (getModelJsonPath());
    const auto collectionLoaded = bankCollection->loadFromJsonFile (getBankCollectionJsonPath());

    // Samples of an interrupted assignment or deletion that no stored file
    // names; never after a load that failed, where they are all the user has.
    if (owned && modelLoaded.wasOk())
        model->deleteUnreferencedWavFiles();

    if (owned && collectionLoaded.wasOk())
        bankCollection->deleteUnreferencedWavFiles();
}

void PdkDataSetImpl::tidyLeftovers (const juce::File& projectFolder)
{
    if (FolderSwap::hasPendingJournal (projectFolder))
        return;

    // Work folders of restore and import: "tmp", "tmp(2)", ...
    for (const auto& entry : juce::RangedDirectoryIterator (projectFolder, false, "tmp*", juce::File::findDirectories))
    {
        const auto name = entry.getFile().getFileName();
        const auto number = name.fromFirstOccurrenceOf ("tmp(", false, false).upToLastOccurrenceOf (")", false, false);

        // A link of that name is removed, never what it leads to.
        if (name == "tmp" || (name == "tmp(" + number + ")" && number.containsOnly ("0123456789") && number.isNotEmpty()))
            entry.getFile().deleteRecursively (false);
    }

    // Temporary files of writes that never completed.
    juce::Array<juce::File> folders{ projectFolder };

    for (const auto& name : { modelFolderName, bankCollectionFolderName })
    {
        folders.add (projectFolder.getChildFile (name));
        folders.add (PdkCommon::getSamplesFolderForBaseFolder (projectFolder.getChildFile (name)));
    }

    // Never through a link: only regular files that really lie in the data folder.
    for (const auto& folder : folders)
        if (common::RealPath::isRealFolderBelow (folder, projectFolder))
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, ".*", juce::File::findFiles, juce::File::FollowSymlinks::no))
                if (common::CheckedFileWriter::isTemporaryFileName (entry.getFile().getFileName()) && common::RealPath::isRegularFile (entry.getFile()))
                    entry.getFile().deleteFile();
}

juce::Result PdkDataSetImpl::saveAll()
{
    model->saveIfNeeded();
    bankCollection->saveIfNeeded();

    if (model->hasUnsavedChanges())
        return juce::Result::fail (getModelJsonPath().getFullPathName() + ": " + model->getLastSaveResult().getErrorMessage());

    if (bankCollection->hasUnsavedChanges())
        return juce::Result::fail (getBankCollectionJsonPath().getFullPathName() + ": " + bankCollection->getLastSaveResult().getErrorMessage());

    return juce::Result::ok();
}

void PdkDataSetImpl::setSampleRetention (const SampleRetention* retention)
{
    model->setSampleRetention (retention);
    bankCollection->setSampleRetention (retention);
}

void PdkDataSetImpl::setSaveFailureCallback (std::function<void (const juce::String& message)> callback)
{
    const auto forward = [callback] (const juce::Result& failure)
    {
        if (callback != nullptr)
            callback (describeSaveFailure (failure));
    };

    model->setSaveFailureCallback (forward);
    bankCollection->setSaveFailureCallback (forward);
}

juce::String PdkDataSetImpl::describeSaveFailure (const juce::Result& failure)
{
    return TRANS ("The changes could not be saved ({reason}). The previous file was kept; saving is tried again at the next change.")
        .replace ("{reason}", failure.getErrorMessage());
}

juce::String PdkDataSetImpl::describeKeptFile (const juce::File& kept)
{
    const auto original = kept.getSiblingFile (kept.getFileName().upToFirstOccurrenceOf (RecordFile::unreadableMarker, false, false));

    return TRANS ("The file {file} could not be read and was kept as {kept}. The data set was opened without it; no samples are deleted while it is kept.")
        .replace ("{file}", original.getFullPathName())
        .replace ("{kept}", kept.getFullPathName());
}

juce::Array<juce::File> PdkDataSetImpl::getKeptUnreadableFiles() const
{
    auto files = RecordFile::findKeptUnreadableFiles (getModelJsonPath().getParentDirectory());
    files.addArray (RecordFile::findKeptUnreadableFiles (getBankCollectionJsonPath().getParentDirectory()));
    return files;
}

//==============================================================================
bool PdkDataSetImpl::isUsableBackupTarget (const juce::File& package)
{
    // A missing file (or a dangling link, which the rename replaces) is made;
    // a folder, FIFO or device in its place is refused.
    const auto problem = common::InputFileCheck::check (package);
    return (problem == common::InputFileCheck::Problem::none || problem == common::InputFileCheck::Problem::notFound)
           && ! isInsideDataFolder (package);
}

bool PdkDataSetImpl::isInsideDataFolder (const juce::File& file)
{
    // Links resolved: a package written in there could replace the very files
    // it is a copy of, or be deleted by the next restore.
    return common::RealPath::isInside (file, common::AppConstants::getProjectDir());
}

juce::Result PdkDataSetImpl::saveToProjectPackage (const juce::File& package, TaskProgress* progress) const
{
    SilentTaskProgress silent;
    return saveToProjectPackage (package, progress != nullptr ? *progress : silent);
}

juce::Result PdkDataSetImpl::saveToProjectPackage (const juce::File& package, TaskProgress& progress) const
{
    const auto workFile = package.getParentDirectory().getNonexistentChildFile ("tmp", {}, true);
    auto result = juce::Result::ok();

    try
    {
        // The package replaces what is there by a rename: only ever a file.
        if (! isUsableBackupTarget (package))
            DataSetFailure::raise (ErrorCopy);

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

            if (out.commit().failed())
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
juce::Result PdkDataSetImpl::restoreFromProjectPackage (const juce::File& package, TaskProgress* progress)
{
    SilentTaskProgress silent;
    return restoreFromProjectPackage (package, progress != nullptr ? *progress : silent);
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
        // A FIFO would block the zip reader for ever, a device be read without end.
        if (common::InputFileCheck::check (package) != common::InputFileCheck::Problem::none)
            DataSetFailure::raise (ErrorInvalidFormat);

        const ZipPackageReader zip (package);
        const auto numEntries = zip.getNumEntries();

        if (! zip.isValid())
            DataSetFailure::raise (ErrorInvalidFormat);

        bool sawModel = false, sawCollection = false;
        juce::int64 totalSize = 0;

        for (int i = 0; i < numEntries; ++i)
        {
            const auto* entry = zip.getEntry (i);

            if (entry == nullptr || ! isPlausibleEntryName (entry->filename))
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

        // Several entries at a time, with one sync of the file system below
        // rather than one per file.
        if (const auto extracted = PackageExtractor::extractAll (zip, workFolder, progress); extracted.failed())
            DataSetFailure::raise (extracted.getErrorMessage());

        // The extracted set is on the disk before it replaces the user's.
        if (! common::FileSystemSync::syncFileSystemOf (workFolder))
            DataSetFailure::raise (ErrorCopy);

        // A package whose JSON the data set could not load, or that lacks a
        // sample its JSON names, would replace the user's set by one that
        // opens empty or with slots pointing at nothing: refuse it while
        // nothing changed.
        if (PackageContentCheck::check (workFolder).failed())
            DataSetFailure::raise (ErrorInvalidFormat);

        // Files kept aside as unreadable are the user's to remove, never ours.
        for (const auto& name : { modelFolderName, bankCollectionFolderName })
            if (! RecordFile::carryKeptUnreadableFiles (projectFolder.getChildFile (name), workFolder.getChildFile (name)))
                DataSetFailure::raise (ErrorCopy);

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

    // A swap that could not even be undone left its journal: the recovery at
    // the next opening needs the work folder.
    if (! FolderSwap::hasPendingJournal (projectFolder))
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

    // The previous folders are kept aside until both new ones are in place;
    // the journal lets the next opening put them back after a crash.
    const auto previous = projectFolder.getNonexistentChildFile ("tmp", {}, true);

    if (! previous.createDirectory())
        DataSetFailure::raise (ErrorCopy);

    const auto work = workFolder.getFileName();
    const auto kept = previous.getFileName();
    FolderSwap swap (projectFolder);

    for (const auto& name : { modelFolderName, bankCollectionFolderName })
        if (projectFolder.getChildFile (name).exists())
            swap.addMove (name, kept + "/" + name);

    swap.addMove (work + "/" + modelFolderName, modelFolderName);
    swap.addMove (work + "/" + bankCollectionFolderName, bankCollectionFolderName);
    swap.addLeftover (kept);
    swap.addLeftover (work);

    if (swap.run().failed())
        DataSetFailure::raise (ErrorCopy);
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
juce::Result PdkDataSetImpl::ImportFromDevice (const juce::File& driveRoot, TaskProgress* progress)
{
    SilentTaskProgress silent;
    return ImportFromDevice (driveRoot, progress != nullptr ? *progress : silent);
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

juce::Result PdkDataSetImpl::exportToDevice (const juce::File& driveRoot, TaskProgress* progress) const
{
    SilentTaskProgress silent;
    return exportToDevice (driveRoot, progress != nullptr ? *progress : silent);
}

juce::Result PdkDataSetImpl::exportToDevice (const juce::File& driveRoot, TaskProgress& progress) const
{
    // The device set opened empty because its file could not be read: an
    // export would replace the drive's banks by empty ones.
    if (! RecordFile::findKeptUnreadableFiles (getModelJsonPath().getParentDirectory()).isEmpty())
        return juce::Result::fail (ErrorInvalidFormat);

    const auto samplesFolder = PdkCommon::getSamplesFolderForBaseFolder (getModelJsonPath().getParentDirectory());
    return DeviceExporter (model->saveToJson(), samplesFolder, verifyAfterExport).writeTo (driveRoot, progress);
}
} // namespace padkit::dataset
