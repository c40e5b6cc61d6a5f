#pragma once

#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkDataSet.h"
#include "padkit/service/ClipboardObserver.h"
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
namespace padkit::service
{
class IServiceUserInterface;
class MessageResolver;
class ScopedErrorSender;

/** What every part of the service works on: the data set, the view models it
    pushes into, the clipboard's description and the calc-BPM snapshot, with
    the lookups and pushes the parts share.

    PadkitService is made of one operations class per area (collection, bank,
    slot, slot detail, long operations); each derives virtually from this
    class, so all of them share one context. Everything here belongs to the
    message thread, except sendErrorMessage() and the data set's long
    operations, which LongOperations runs on the command thread. */
class ServiceContext : public ISendErrorMessage
{
public:
    /** Opens the data set of the project folder. */
    ServiceContext();
    ~ServiceContext() override;

    ClipboardInfoData getClipboardInfo() const { return { (int) clipboardKind, clipboardName }; }

    /** Pushes the whole state into the view models, keeping the selection. */
    void updateViewModels (bool withCollection);

    /** Slot slotIdx of the bank selected in the bank view model, or null. */
    padkit::dataset::PdkSlot* getTargetSlot (int slotIdx) const;
    /** The played time of the selected bank in seconds. */
    double getSelectedBankTime() const;

    padkit::dataset::PdkDataSet& getDataSet() const noexcept { return *dataSet; }
    bool isCalcBpmMode() const noexcept { return calcBpmMode; }

    void sendErrorMessage (ErrorCode code, padkit::ui::MessageType type, const juce::String& subject = {}) override;

    /** "Over 16 seconds: BANK 3 "Live", BANK 7", translated: what a refusal
        for the time limit is about. bankNames holds one name (or an empty
        one) per index. */
    static juce::String describeBanksOverTimeLimit (const juce::Array<int>& bankIndices, const juce::StringArray& bankNames);

protected:
    using ClipboardRecord = juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>;

    /** True when every slot that names an audio file still has it on disk. */
    static bool allAudioFilesExist (const padkit::dataset::PdkBank& bank);

    padkit::dataset::PdkBank* getModelBank (int bankIdx) const;
    padkit::dataset::PdkBank* getCollectionBank (int collectionIdx) const;
    bool hasSlotViewModels() const noexcept;
    int selectedSlotIdx() const;
    /** The name trimmed of spaces at both ends and cut to the device's length (with a warning). */
    juce::String limitName (const juce::String& typed);
    /** False, with the error naming them, when banks of the device set are
        longer than the device plays. Any thread. */
    bool checkBankTimes (ScopedErrorSender& sender) const;
    void clearCalcBpmSnapshot();
    void refreshBankTime();
    void refreshSlotArea (padkit::dataset::PdkBank& bank, bool audioChanged);
    void pushEmptiedSlot (padkit::dataset::PdkSlot& slot, int slotIdx);
    bool fillClipboard (const std::function<ClipboardRecord()>& makeClone, padkit::dataset::ClipboardKind kind, const juce::String& name, ScopedErrorSender& sender);
    void notifyClipboardObservers();

    double savedBpm = 0.0, savedStartSec = 0.0, savedEndSec = 0.0;
    bool snapshotValid = false;
    bool calcBpmMode = false;

    padkit::browse::BrowseViewModel* browseVM = nullptr;
    padkit::bank::BankViewModel* bankVM = nullptr;
    padkit::slot::SlotViewModel* slotVM = nullptr;
    padkit::slot::SlotPadViewModel* slotPadVM = nullptr;
    padkit::slot_detail::SlotDetailViewModel* slotDetailVM = nullptr;
    IServiceUserInterface* userInterface = nullptr;
    MessageResolver* messageResolver = nullptr;

    std::unique_ptr<padkit::dataset::PdkDataSet> dataSet;
    padkit::dataset::PdkModel* model = nullptr;
    padkit::dataset::PdkBankCollection* collection = nullptr;
    padkit::dataset::PdkClipboard* clipboard = nullptr;

    juce::ListenerList<ClipboardObserver> clipboardObservers;
    padkit::dataset::ClipboardKind clipboardKind = padkit::dataset::ClipboardKind::empty;
    juce::String clipboardName;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ServiceContext)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ServiceContext)
};
} // namespace padkit::service
