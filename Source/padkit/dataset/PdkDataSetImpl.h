#pragma once

#include "padkit/dataset/PdkDataSet.h"
#include "padkit/dataset/SaveGate.h"

#include <atomic>

namespace padkit::dataset
{
class PdkDataSetImpl : public PdkDataSet
{
public:
    PdkDataSetImpl();
    ~PdkDataSetImpl() override;

    static juce::File getModelJsonPath();
    static juce::File getBankCollectionJsonPath();

    juce::File getFactorySamplesFolder() const override;
    juce::File getProjectFolder() const override;

    PdkModel* getModel() const override { return model.get(); }
    PdkBankCollection* getBankCollection() const override { return bankCollection.get(); }
    PdkClipboard* getClipboard() const override { return clipboard.get(); }

    juce::Result restoreFromProjectPackage (const juce::File& package, TaskProgress* progress) override;
    juce::Result saveToProjectPackage (const juce::File& package, TaskProgress* progress) const override;
    juce::Result restoreFromProjectPackage (const juce::File& package, TaskProgress& progress) override;
    juce::Result saveToProjectPackage (const juce::File& package, TaskProgress& progress) const override;

    juce::Result ImportFromDevice (const juce::File& driveRoot, TaskProgress* progress) override;
    juce::Result exportToDevice (const juce::File& driveRoot, TaskProgress* progress) const override;
    juce::Result ImportFromDevice (const juce::File& driveRoot, TaskProgress& progress) override;
    juce::Result exportToDevice (const juce::File& driveRoot, TaskProgress& progress) const override;

    void setVerifyAfterExport (bool shouldVerify) override { verifyAfterExport = shouldVerify; }

    juce::Result saveAll() override;
    juce::Array<juce::File> getKeptUnreadableFiles() const override;
    void setSaveFailureCallback (std::function<void (const juce::String& message)> callback) override;
    void setSampleRetention (const SampleRetention* retention) override;

    /** The translated sentence that tells the user a save failed. */
    static juce::String describeSaveFailure (const juce::Result& failure);

    /** Loads the model and the collection from the stored files, replacing the
        records' contents in place. Message thread only.

        When this process holds the project lock, an interrupted folder swap
        is first finished or rolled back, leftovers of interrupted work are
        removed, and after a load that succeeded the samples no record names
        are deleted. */
    void openProjectFolder();

    /** The translated sentence that tells the user about a kept file. */
    static juce::String describeKeptFile (const juce::File& kept);

    /** Whether a backup may be written under this name: nothing is there yet,
        or a regular file that the new package replaces; never inside the
        data folder. */
    static bool isUsableBackupTarget (const juce::File& package);

    /** Whether the path, links resolved, lies in the data folder. */
    static bool isInsideDataFolder (const juce::File& file);

    /** Package entries hold at most "<record>/samples/<file>": a name with
        more folder levels, a part longer than a file name may be, or a name
        longer than the data set's paths is refused before it becomes a path. */
    static bool isPlausibleEntryName (const juce::String& name);

    static constexpr int maxEntryNameDepth = 3;
    static constexpr int maxEntryPartBytes = 255;
    static constexpr int maxEntryNameBytes = 1024;

    /** Removes work folders, temporary files and unfinished samples that
        interrupted operations left behind. Under the project lock only. */
    static void tidyLeftovers (const juce::File& projectFolder);

private:
    void postReload (bool storedFilesReplaced);
    void reloadAfterLongOperation (bool storedFilesReplaced);
    void reloadAfterImport (bool modelReplaced);
    static void replaceStoredFolders (const juce::File& workFolder, const juce::File& projectFolder);

    // Declared first so that it outlives the records whose destructors save.
    SaveGate saveGate;

    std::unique_ptr<PdkModel> model;
    std::unique_ptr<PdkBankCollection> bankCollection;
    std::unique_ptr<PdkClipboard> clipboard;
    std::atomic<bool> verifyAfterExport{ true };

    JUCE_DECLARE_WEAK_REFERENCEABLE (PdkDataSetImpl)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdkDataSetImpl)
};
} // namespace padkit::dataset
