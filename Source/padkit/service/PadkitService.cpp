#include "padkit/service/PadkitService.h"

#include "common/ThreadRules.h"
#include "padkit/bank/BankViewModel.h"
#include "padkit/browse/BrowseViewModel.h"
#include "padkit/service/ScopedErrorSender.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"
#include "padkit/ui/DialogHelper.h"

namespace padkit::service
{

PadkitService::PadkitService() = default;
PadkitService::~PadkitService() = default;

void PadkitService::setBrowseVM (padkit::browse::BrowseViewModel* vm)
{
    browseVM = vm;

    if (browseVM != nullptr && collection != nullptr)
        browseVM->updateCollectionAll (collection, false);
}

void PadkitService::setBankVM (padkit::bank::BankViewModel* vm)
{
    bankVM = vm;

    if (bankVM != nullptr && model != nullptr)
    {
        bankVM->updateBankList (model->getBankList(), false);
        bankVM->updateFavoriteIdx (model->getFavoriteIndex(), false);
        bankVM->updateSelectedIdx (0, false);
    }
}

void PadkitService::setSlotVM (padkit::slot::SlotViewModel* vm)
{
    slotVM = vm;

    if (slotVM != nullptr)
        if (auto* bank = getModelBank (0))
            slotVM->updateSlotList (bank->getSlotList(), false);
}

void PadkitService::setSlotPadVM (padkit::slot::SlotPadViewModel* vm)
{
    slotPadVM = vm;

    if (slotPadVM != nullptr)
        if (auto* bank = getModelBank (0))
            slotPadVM->updateSlotList (bank->getSlotList(), false);
}

void PadkitService::setSlotDetailVM (padkit::slot_detail::SlotDetailViewModel* vm)
{
    slotDetailVM = vm;

    // The slot the list shows selected at start is the one SLOT EDIT shows.
    if (slotDetailVM != nullptr)
    {
        const auto slotIdx = slotVM != nullptr ? slotVM->getSelectedIdx() : 0;

        if (auto* slot = getTargetSlot (slotIdx))
            slotDetailVM->updateSlotDetail (slotIdx, *slot, false, false);
    }
}
void PadkitService::setMessageManager (padkit::ui::MessageManager* manager) { messageManager = manager; }
void PadkitService::setMessageResolver (MessageResolver* resolver) { messageResolver = resolver; }

void PadkitService::addClipboardObserver (ClipboardObserver* observer)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (observer == nullptr)
        return;

    clipboardObservers.add (observer);
    observer->onClipboardChanged (getClipboardInfo());
}

void PadkitService::removeClipboardObserver (ClipboardObserver* observer)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    clipboardObservers.remove (observer);
}

//==============================================================================
bool PadkitService::addToCollection (const int& bankIdx, const int& collectionIdx, const juce::String& name) { return CollectionOperations::addToCollection (bankIdx, collectionIdx, name); }
bool PadkitService::sortCollection (const int& fromIdx, const int& toIdx) { return CollectionOperations::sortCollection (fromIdx, toIdx); }
bool PadkitService::deleteFromCollection (const int& collectionIdx) { return CollectionOperations::deleteFromCollection (collectionIdx); }
bool PadkitService::changeNameOnCollection (const int& collectionIdx, const juce::String& name) { return CollectionOperations::changeNameOnCollection (collectionIdx, name); }

bool PadkitService::assignBank (const int& collectionIdx, const int& bankIdx, const juce::String& name) { return BankOperations::assignBank (collectionIdx, bankIdx, name); }
bool PadkitService::setFavoriteBank (const int& bankIdx) { return BankOperations::setFavoriteBank (bankIdx); }
bool PadkitService::selectBank (const int& bankIdx) { return BankOperations::selectBank (bankIdx); }
bool PadkitService::swapBank (const int& fromIdx, const int& toIdx) { return BankOperations::swapBank (fromIdx, toIdx); }
bool PadkitService::deleteBank (const int& bankIdx) { return BankOperations::deleteBank (bankIdx); }
bool PadkitService::copyBank (const int& bankIdx) { return BankOperations::copyBank (bankIdx); }
bool PadkitService::pasteBank (const int& bankIdx, const juce::String& name) { return BankOperations::pasteBank (bankIdx, name); }
bool PadkitService::changeBankName (const int& bankIdx, const juce::String& name) { return BankOperations::changeBankName (bankIdx, name); }

bool PadkitService::assignAudioFile (const int& slotIdx, const juce::File& file) { return SlotOperations::assignAudioFile (slotIdx, file); }
bool PadkitService::assignAudioFiles (const int& firstSlotIdx, const juce::StringArray& paths) { return SlotOperations::assignAudioFiles (firstSlotIdx, paths); }
bool PadkitService::selectSlot (const int& slotIdx) { return SlotOperations::selectSlot (slotIdx); }
bool PadkitService::swapSlot (const int& fromIdx, const int& toIdx) { return SlotOperations::swapSlot (fromIdx, toIdx); }
bool PadkitService::deleteSlot (const int& slotIdx) { return SlotOperations::deleteSlot (slotIdx); }
bool PadkitService::cutSlot (const int& slotIdx) { return SlotOperations::cutSlot (slotIdx); }
bool PadkitService::copySlot (const int& slotIdx) { return SlotOperations::copySlot (slotIdx); }
bool PadkitService::pasteSlot (const int& slotIdx) { return SlotOperations::pasteSlot (slotIdx); }
bool PadkitService::changeSlotName (const int& slotIdx, const juce::String& name) { return SlotOperations::changeSlotName (slotIdx, name); }

bool PadkitService::changeBpm (const int& bpmX100) { return SlotDetailOperations::changeBpm (bpmX100); }
bool PadkitService::changeBpm (const int& slotIdx, const int& bpmX100) { return SlotDetailOperations::changeBpm (slotIdx, bpmX100); }
bool PadkitService::changeBeat (const int& beatX100, const bool& reportInvalid) { return SlotDetailOperations::changeBeat (beatX100, reportInvalid); }
bool PadkitService::changeCalcBpmMode (const bool& on) { return SlotDetailOperations::changeCalcBpmMode (on); }
bool PadkitService::calcBpm (const int& beatX100) { return SlotDetailOperations::calcBpm (beatX100); }
bool PadkitService::changeSlotStartTime (const double& seconds) { return SlotDetailOperations::changeSlotStartTime (seconds); }
bool PadkitService::changeSlotStartTime (const int& slotIdx, const double& seconds) { return SlotDetailOperations::changeSlotStartTime (slotIdx, seconds); }
bool PadkitService::changeSlotEndTime (const double& seconds) { return SlotDetailOperations::changeSlotEndTime (seconds); }
bool PadkitService::changeSlotEndTime (const int& slotIdx, const double& seconds) { return SlotDetailOperations::changeSlotEndTime (slotIdx, seconds); }
bool PadkitService::changeSlotTimeRange (const double& startSeconds, const double& endSeconds) { return SlotDetailOperations::changeSlotTimeRange (startSeconds, endSeconds); }
bool PadkitService::changeSlotTimeRange (const int& slotIdx, const double& startSeconds, const double& endSeconds) { return SlotDetailOperations::changeSlotTimeRange (slotIdx, startSeconds, endSeconds); }
bool PadkitService::changeGainDb (const float& gainDb) { return SlotDetailOperations::changeGainDb (gainDb); }
bool PadkitService::changeGainDb (const int& slotIdx, const float& gainDb) { return SlotDetailOperations::changeGainDb (slotIdx, gainDb); }
bool PadkitService::changeLoopMode (const bool& loop) { return SlotDetailOperations::changeLoopMode (loop); }
bool PadkitService::changeLoopMode (const int& slotIdx, const bool& loop) { return SlotDetailOperations::changeLoopMode (slotIdx, loop); }

bool PadkitService::backupDataSet (const juce::File& zipFile, juce::ThreadWithProgressWindow* window) { return LongOperations::backupDataSet (zipFile, window); }
bool PadkitService::restoreDataSet (const juce::File& zipFile, juce::ThreadWithProgressWindow* window) { return LongOperations::restoreDataSet (zipFile, window); }
bool PadkitService::importBanks (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window) { return LongOperations::importBanks (driveRoot, window); }
bool PadkitService::showExportDialog()
{
    // Said before the user picks a drive, naming the banks to shorten.
    ScopedErrorSender sender (*this);
    if (! checkBankTimes (sender))
        return false;

    // The drive selection runs the export through this mediator when the user picks a drive.
    padkit::ui::DialogHelper::showExportDialog (*this);
    return true;
}
bool PadkitService::exportBanks (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window) { return LongOperations::exportBanks (driveRoot, window); }
bool PadkitService::importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress) { return LongOperations::importBanks (driveRoot, progress); }
bool PadkitService::exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress) { return LongOperations::exportBanks (driveRoot, progress); }
} // namespace padkit::service
