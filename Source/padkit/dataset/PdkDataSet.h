#pragma once

#include "padkit/dataset/DataSetErrors.h"
#include "padkit/dataset/PdkBankCollection.h"
#include "padkit/dataset/PdkClipboard.h"
#include "padkit/dataset/PdkModel.h"
#include "padkit/dataset/SampleRetention.h"
#include "padkit/dataset/TaskProgress.h"

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Everything the application stores for the user: the model, the bank
    collection, their files, and the clipboard. Long operations return a failed
    result with one of the texts of DataSetErrors.h. */
class PdkDataSet
{
public:
    /** Creates the records and loads them from the project folder. */
    static std::unique_ptr<PdkDataSet> createInstance();

    static int staticDetectStoredBankCollectionSize();

    virtual ~PdkDataSet() = default;

    virtual juce::File getFactorySamplesFolder() const = 0;
    virtual juce::File getProjectFolder() const = 0;

    virtual PdkModel* getModel() const = 0;
    virtual PdkBankCollection* getBankCollection() const = 0;
    virtual PdkClipboard* getClipboard() const = 0;

    /** Replaces the stored data set by a backup package, then reloads the
        records on the message thread. The progress may be null. */
    virtual juce::Result restoreFromProjectPackage (const juce::File& package, TaskProgress* progress) = 0;

    /** Writes the stored data set into a backup package; an existing package
        is replaced only once the new one is complete. The progress may be null. */
    virtual juce::Result saveToProjectPackage (const juce::File& package, TaskProgress* progress) const = 0;

    /** Replaces the device set by the one on a drive in the unit's layout,
        then reloads the records on the message thread. A failed import leaves
        the previous device set as it was. The progress may be null. */
    virtual juce::Result ImportFromDevice (const juce::File& driveRoot, TaskProgress* progress) = 0;

    /** Writes the device set with a trimmed WAV for every slot to a drive in
        the unit's layout. The progress may be null. */
    virtual juce::Result exportToDevice (const juce::File& driveRoot, TaskProgress* progress) const = 0;

    /** Writes every pending change now; fails, naming the file, when a
        change could not be written (the record stays dirty and is tried again
        at its next change). */
    virtual juce::Result saveAll() = 0;

    /** Stored files that could not be read and were kept aside, oldest
        first; while one is there the user has to be told, and the samples
        beside it are never cleaned up. */
    virtual juce::Array<juce::File> getKeptUnreadableFiles() const = 0;

    /** Called on the message thread when an autosave of the model or the
        collection fails, with the translated message to show. */
    virtual void setSaveFailureCallback (std::function<void (const juce::String& message)> callback) = 0;

    /** Samples the clean-ups of both records keep although no slot names
        them (an edit history's); null to keep none. Message thread. */
    virtual void setSampleRetention (const SampleRetention* retention) = 0;

    /** The same operations reporting to any progress (the command-line tool's console). */
    virtual juce::Result restoreFromProjectPackage (const juce::File& package, TaskProgress& progress) = 0;
    virtual juce::Result saveToProjectPackage (const juce::File& package, TaskProgress& progress) const = 0;
    virtual juce::Result ImportFromDevice (const juce::File& driveRoot, TaskProgress& progress) = 0;
    virtual juce::Result exportToDevice (const juce::File& driveRoot, TaskProgress& progress) const = 0;

    /** Whether exports read every file back from the drive and compare it
        with what was written (on unless switched off). Any thread. */
    virtual void setVerifyAfterExport (bool shouldVerify) = 0;
};
} // namespace padkit::dataset
