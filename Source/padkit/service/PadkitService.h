#pragma once

#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkDataSet.h"
#include "padkit/service/ClipboardObserver.h"
#include "padkit/service/IPadkitDataMediator.h"
#include "padkit/service/ISendErrorMessage.h"

#include <functional>

namespace padkit::browse
{
class BrowseViewModel;
}
namespace padkit::bank
{
class BankViewModel;
}
namespace padkit::slot
{
class SlotViewModel;
class SlotPadViewModel;
} // namespace padkit::slot
namespace padkit::slot_detail
{
class SlotDetailViewModel;
}
namespace padkit::ui
{
class MessageManager;
}

namespace padkit::service
{
class MessageResolver;
class ScopedErrorSender;

/** The one object through which every change of the data set passes: it checks
    each edit against the editing rules, applies it, reports failures as
    message bubbles and pushes the new state into the view models. */
class PadkitService : public IPadkitDataMediator,
                      public ISendErrorMessage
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
    void setMessageManager (padkit::ui::MessageManager* manager);
    void setMessageResolver (MessageResolver* resolver);

    /** Registers once; the observer is told the clipboard state on every call. */
    void addClipboardObserver (ClipboardObserver* observer);
    void removeClipboardObserver (ClipboardObserver* observer);
    ClipboardInfoData getClipboardInfo() const { return { (int) clipboardKind, clipboardName }; }

    /** Pushes the whole state into the view models, keeping the selection. */
    void updateViewModels (bool withCollection);

    /** Slot slotIdx of the bank selected in the bank view model, or null. */
    padkit::dataset::PdkSlot* getTargetSlot (int slotIdx) const;
    /** The played time of the selected bank in seconds. */
    double getSelectedBankTime() const;

    padkit::dataset::PdkDataSet& getDataSet() const noexcept { return *dataSet; }
    bool isCalcBpmMode() const noexcept { return calcBpmMode; }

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
    bool selectSlot (const int& slotIdx) override;
    bool swapSlot (const int& fromIdx, const int& toIdx) override;
    bool deleteSlot (const int& slotIdx) override;
    bool cutSlot (const int& slotIdx) override;
    bool copySlot (const int& slotIdx) override;
    bool pasteSlot (const int& slotIdx) override;
    bool changeSlotName (const int& slotIdx, const juce::String& name) override;
    bool backupDataSet (const juce::File& zipFile, juce::ThreadWithProgressWindow* window) override;
    bool restoreDataSet (const juce::File& zipFile, juce::ThreadWithProgressWindow* window) override;
    bool importBanks (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window) override;
    bool showExportDialog() override;
    bool exportBanks (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window) override;

    /** Import and export reporting to any progress (the command-line tool's
        console); the window versions above report to their window. */
    bool importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress);
    bool exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress);

    void sendErrorMessage (ErrorCode code, padkit::ui::MessageType type) override;

private:
    padkit::dataset::PdkBank* getModelBank (int bankIdx) const;
    padkit::dataset::PdkBank* getCollectionBank (int collectionIdx) const;
    bool hasSlotViewModels() const noexcept;
    juce::String limitName (const juce::String& name);
    void clearCalcBpmSnapshot();
    void refreshBankTime();
    void refreshSlotArea (padkit::dataset::PdkBank& bank, bool audioChanged);
    void pushEmptiedSlot (padkit::dataset::PdkSlot& slot, int slotIdx);
    using ClipboardRecord = juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>;
    bool fillClipboard (const std::function<ClipboardRecord()>& makeClone, padkit::dataset::ClipboardKind kind, const juce::String& name, ScopedErrorSender& sender);
    void notifyClipboardObservers();
    int selectedSlotIdx() const;
    bool reportDataSetResult (const juce::Result& result, ScopedErrorSender& sender);
    void postUpdateViewModels (bool withCollection);
    bool pushRangeEdit (padkit::dataset::PdkSlot& slot, int slotIdx, bool startChanged, bool endChanged);

    /** In calc-BPM mode, the range length in frames that keeps the shown
        beat count within 40 to 999.99 BPM, or the given length when it does. */
    juce::int64 limitLengthForBeats (juce::int64 lengthFrames, double rate) const;

    double savedBpm = 0.0, savedStartSec = 0.0, savedEndSec = 0.0;
    bool snapshotValid = false;
    bool calcBpmMode = false;

    padkit::browse::BrowseViewModel* browseVM = nullptr;
    padkit::bank::BankViewModel* bankVM = nullptr;
    padkit::slot::SlotViewModel* slotVM = nullptr;
    padkit::slot::SlotPadViewModel* slotPadVM = nullptr;
    padkit::slot_detail::SlotDetailViewModel* slotDetailVM = nullptr;
    padkit::ui::MessageManager* messageManager = nullptr;
    MessageResolver* messageResolver = nullptr;

    std::unique_ptr<padkit::dataset::PdkDataSet> dataSet;
    padkit::dataset::PdkModel* model = nullptr;
    padkit::dataset::PdkBankCollection* collection = nullptr;
    padkit::dataset::PdkClipboard* clipboard = nullptr;

    juce::ListenerList<ClipboardObserver> clipboardObservers;
    padkit::dataset::ClipboardKind clipboardKind = padkit::dataset::ClipboardKind::empty;
    juce::String clipboardName;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PadkitService)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadkitService)
};
} // namespace padkit::service
