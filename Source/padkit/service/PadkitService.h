#pragma once

#include "padkit/service/BankOperations.h"
#include "padkit/service/CollectionOperations.h"
#include "padkit/service/EditOperations.h"
#include "padkit/service/IPadkitDataMediator.h"
#include "padkit/service/IServiceUserInterface.h"
#include "padkit/service/LongOperations.h"
#include "padkit/service/SlotDetailOperations.h"
#include "padkit/service/SlotOperations.h"

namespace padkit::service
{
/** The one object through which every change of the data set passes: it checks
    each edit against the editing rules, applies it, reports failures as
    message bubbles and pushes the new state into the view models.

    The work is done by one operations class per area, all sharing the
    ServiceContext; this class wires the view models in and answers the
    data mediator by delegating to them. */
class PadkitService : public IPadkitDataMediator,
                      public virtual ServiceContext,
                      private CollectionOperations,
                      private BankOperations,
                      private SlotOperations,
                      private SlotDetailOperations,
                      private LongOperations,
                      private EditOperations
{
public:
    /** Opens the data set of the project folder. */
    PadkitService();
    ~PadkitService() override;

    void setBrowseVM (padkit::browse::BrowseViewModel* vm);
    void setBankVM (padkit::bank::BankViewModel* vm);
    void setSlotVM (padkit::slot::SlotViewModel* vm);
    void setSlotPadVM (padkit::slot::SlotPadViewModel* vm);
    void setSlotDetailVM (padkit::slot_detail::SlotDetailViewModel* vm);
    /** Where messages and the export's drive selection are shown; without
        one, messages are dropped and no export can be started. */
    void setUserInterface (IServiceUserInterface* ui);
    void setMessageResolver (MessageResolver* resolver);

    /** Registers once; the observer is told the clipboard state on every call. */
    void addClipboardObserver (ClipboardObserver* observer);
    void removeClipboardObserver (ClipboardObserver* observer);

    //==============================================================================
    bool addToCollection (const int& bankIdx, const int& collectionIdx, const juce::String& name) override;
    bool sortCollection (const int& fromIdx, const int& toIdx) override;
    bool deleteFromCollection (const int& collectionIdx) override;
    bool changeNameOnCollection (const int& collectionIdx, const juce::String& name) override;
    bool assignBank (const int& collectionIdx, const int& bankIdx, const juce::String& name) override;
    bool setFavoriteBank (const int& bankIdx) override;
    bool selectBank (const int& bankIdx) override;
    bool swapBank (const int& fromIdx, const int& toIdx) override;
    bool deleteBank (const int& bankIdx) override;
    bool copyBank (const int& bankIdx) override;
    bool pasteBank (const int& bankIdx, const juce::String& name) override;
    bool changeBankName (const int& bankIdx, const juce::String& name) override;
    bool assignAudioFile (const int& slotIdx, const juce::File& file) override;
    bool assignAudioFiles (const int& firstSlotIdx, const juce::StringArray& paths) override;
    using SlotOperations::setBackgroundTaskRunner;
    bool changeBpm (const int& bpmX100) override;
    bool changeBpm (const int& slotIdx, const int& bpmX100) override;
    bool changeBeat (const int& beatX100, const bool& reportInvalid) override;
    bool changeCalcBpmMode (const bool& on) override;
    bool calcBpm (const int& beatX100) override;
    bool changeSlotStartTime (const double& seconds) override;
    bool changeSlotStartTime (const int& slotIdx, const double& seconds) override;
    bool changeSlotEndTime (const double& seconds) override;
    bool changeSlotEndTime (const int& slotIdx, const double& seconds) override;
    bool changeSlotTimeRange (const double& startSeconds, const double& endSeconds) override;
    bool changeSlotTimeRange (const int& slotIdx, const double& startSeconds, const double& endSeconds) override;
    bool changeGainDb (const float& gainDb) override;
    bool changeGainDb (const int& slotIdx, const float& gainDb) override;
    bool changeLoopMode (const bool& loop) override;
    bool changeLoopMode (const int& slotIdx, const bool& loop) override;
    bool trimSilence (const int& slotIdx, const float& thresholdDb) override;
    bool normalizeGain (const int& slotIdx) override;
    bool selectSlot (const int& slotIdx) override;
    bool swapSlot (const int& fromIdx, const int& toIdx) override;
    bool deleteSlot (const int& slotIdx) override;
    bool cutSlot (const int& slotIdx) override;
    bool copySlot (const int& slotIdx) override;
    bool pasteSlot (const int& slotIdx) override;
    bool changeSlotName (const int& slotIdx, const juce::String& name) override;
    bool backupDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) override;
    bool restoreDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) override;
    bool importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) override;
    bool showExportDialog() override;
    bool exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) override;
    bool undo() override;
    bool redo() override;
    juce::String getUndoName() const override;
    juce::String getRedoName() const override;
    void beginEditGesture() override;
    void endEditGesture() override;

    /** The steps undo and redo walk through. */
    const EditHistory& getEditHistory() const noexcept { return EditOperations::getEditHistory(); }

    /** Import and export reporting to any progress (the command-line tool's
        console); the window versions above report to their window. */
    bool importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress);
    bool exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress);

private:
    /** Restore and import replace the records: the history is forgotten
        once the reload they posted has run. */
    bool clearEditHistoryAfter (bool replaced);

    void batchAdopted() override;
    /** With the preference "Trim leading silence on assign", new audio starts at its first hit. */
    void audioAssigned (int slotIdx) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadkitService)
};
} // namespace padkit::service
