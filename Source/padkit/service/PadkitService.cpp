/*
 * Puts the collection, bank, slot, slot-detail, long and edit-history parts behind the mediator
 * interface. Most edits are wrapped in a ScopedEditStep named from EditName. The step is built
 * before the part's method runs and destroyed after that method returns. Selection, copy and
 * calcBpm go straight through. The view-model setters push the current records into each view
 * model as it is attached. Clipboard observers are added and removed on the message thread, and a
 * successful restore or import posts a clear of the edit history.
 */
#include "padkit/service/PadkitService.h"

#include "common/AppSettings.h"
#include "common/ThreadRules.h"
#include "common/analysis/SilenceTrimmer.h"
#include "padkit/bank/BankViewModel.h"
#include "padkit/browse/BrowseViewModel.h"
#include "padkit/service/ScopedErrorSender.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"

namespace padkit::service
{
namespace
{
    // The names of the undoable actions, translated where they are shown.
    namespace EditName
    {
        // NEEDS_TRANS only marks a text for the translation files and yields it unchanged, so the
        // steps carry these English names.
        const char* const saveToCollection = NEEDS_TRANS ("Save BANK to BANK COLLECTION");
        const char* const overwriteInCollection = NEEDS_TRANS ("Overwrite BANK");
        const char* const reorderCollection = NEEDS_TRANS ("Move BANK in BANK COLLECTION");
        const char* const deleteFromCollection = NEEDS_TRANS ("Delete BANK from BANK COLLECTION");
        const char* const renameInCollection = NEEDS_TRANS ("Rename BANK in BANK COLLECTION");
        const char* const loadBank = NEEDS_TRANS ("Load BANK");
        const char* const favourite = NEEDS_TRANS ("Set as FAVORITE BANK");
        const char* const moveBank = NEEDS_TRANS ("Move BANK");
        const char* const deleteBank = NEEDS_TRANS ("Delete BANK");
        const char* const pasteBank = NEEDS_TRANS ("Paste BANK");
        const char* const renameBank = NEEDS_TRANS ("Rename BANK");
        const char* const assignSample = NEEDS_TRANS ("Assign Sample");
        const char* const moveSlot = NEEDS_TRANS ("Move SLOT");
        const char* const deleteSlot = NEEDS_TRANS ("Delete SLOT");
        const char* const cutSlot = NEEDS_TRANS ("Cut SLOT");
        const char* const pasteSlot = NEEDS_TRANS ("Paste SLOT");
        const char* const renameSlot = NEEDS_TRANS ("Rename SLOT");
        const char* const bpm = NEEDS_TRANS ("Change BPM");
        const char* const beats = NEEDS_TRANS ("Change Beats");
        const char* const bpmCalculation = NEEDS_TRANS ("BPM Calculation");
        const char* const trim = NEEDS_TRANS ("Trim");
        const char* const gain = NEEDS_TRANS ("Change Gain");
        const char* const loop = NEEDS_TRANS ("Loop / 1Shot");
        const char* const trimSilence = NEEDS_TRANS ("Trim Silence");
        const char* const normalize = NEEDS_TRANS ("Normalize");
    } // namespace EditName
} // namespace

PadkitService::PadkitService() = default;
PadkitService::~PadkitService() = default;

void PadkitService::setBrowseVM (padkit::browse::BrowseViewModel* vm)
{
    browseVM = vm;

    // Nothing is pushed when vm or the collection is null, and passing null detaches the view
    // model.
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
        // The bank list starts with bank 0 selected. That is the same bank whose slots setSlotVM()
        // and setSlotPadVM() show.
        bankVM->updateSelectedIdx (0, false);
    }
}

void PadkitService::setSlotVM (padkit::slot::SlotViewModel* vm)
{
    slotVM = vm;

    // The slot list is filled from bank 0. With no bank 0, the view model is stored but receives
    // nothing.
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
        // Without a slot list view model, slot 0 is shown.
        const auto slotIdx = slotVM != nullptr ? slotVM->getSelectedIdx() : 0;

        // If getTargetSlot finds no slot at that index, the detail view is not updated.
        if (auto* slot = getTargetSlot (slotIdx))
            slotDetailVM->updateSlotDetail (slotIdx, *slot, false, false);
    }
}
void PadkitService::setUserInterface (IServiceUserInterface* ui) { userInterface = ui; }
void PadkitService::setMessageResolver (MessageResolver* resolver) { messageResolver = resolver; }

void PadkitService::addClipboardObserver (ClipboardObserver* observer)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // A null observer is ignored and is not stored.
    if (observer == nullptr)
        return;

    clipboardObservers.add (observer);
    // A new observer is told the current clipboard content at once, rather than at the next
    // change.
    observer->onClipboardChanged (getClipboardInfo());
}

void PadkitService::removeClipboardObserver (ClipboardObserver* observer)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    clipboardObservers.remove (observer);
}

//==============================================================================
bool PadkitService::addToCollection (const int& bankIdx, const int& collectionIdx, const juce::String& name)
{
    // The name depends on whether collectionIdx names an existing entry. With 3 entries, index 2
    // gives "Overwrite BANK" and index 3 gives "Save BANK to BANK COLLECTION". With no collection
    // the size counts as 0, so every index saves.
    const ScopedEditStep step (*this, juce::isPositiveAndBelow (collectionIdx, collection != nullptr ? collection->size() : 0) ? EditName::overwriteInCollection : EditName::saveToCollection, true);
    return CollectionOperations::addToCollection (bankIdx, collectionIdx, name);
}
bool PadkitService::sortCollection (const int& fromIdx, const int& toIdx)
{
    const ScopedEditStep step (*this, EditName::reorderCollection, true);
    return CollectionOperations::sortCollection (fromIdx, toIdx);
}
bool PadkitService::deleteFromCollection (const int& collectionIdx)
{
    const ScopedEditStep step (*this, EditName::deleteFromCollection, true);
    return CollectionOperations::deleteFromCollection (collectionIdx);
}
bool PadkitService::changeNameOnCollection (const int& collectionIdx, const juce::String& name)
{
    const ScopedEditStep step (*this, EditName::renameInCollection, true);
    return CollectionOperations::changeNameOnCollection (collectionIdx, name);
}

bool PadkitService::assignBank (const int& collectionIdx, const int& bankIdx, const juce::String& name)
{
    // Loading a bank from the collection into the model is one undoable step, named Load BANK.
    const ScopedEditStep step (*this, EditName::loadBank);
    return BankOperations::assignBank (collectionIdx, bankIdx, name);
}
bool PadkitService::setFavoriteBank (const int& bankIdx)
{
    const ScopedEditStep step (*this, EditName::favourite);
    return BankOperations::setFavoriteBank (bankIdx);
}
// Selecting a bank is not wrapped in a ScopedEditStep, unlike the bank edits around it.
bool PadkitService::selectBank (const int& bankIdx) { return BankOperations::selectBank (bankIdx); }
bool PadkitService::swapBank (const int& fromIdx, const int& toIdx)
{
    const ScopedEditStep step (*this, EditName::moveBank);
    return BankOperations::swapBank (fromIdx, toIdx);
}
bool PadkitService::deleteBank (const int& bankIdx)
{
    const ScopedEditStep step (*this, EditName::deleteBank);
    return BankOperations::deleteBank (bankIdx);
}
// Copying a bank runs without a ScopedEditStep; only the paste that uses it is wrapped.
bool PadkitService::copyBank (const int& bankIdx) { return BankOperations::copyBank (bankIdx); }
bool PadkitService::pasteBank (const int& bankIdx, const juce::String& name)
{
    const ScopedEditStep step (*this, EditName::pasteBank);
    return BankOperations::pasteBank (bankIdx, name);
}
bool PadkitService::changeBankName (const int& bankIdx, const juce::String& name)
{
    const ScopedEditStep step (*this, EditName::renameBank);
    return BankOperations::changeBankName (bankIdx, name);
}

bool PadkitService::assignAudioFile (const int& slotIdx, const juce::File& file)
{
    const ScopedEditStep step (*this, EditName::assignSample);
    return SlotOperations::assignAudioFile (slotIdx, file);
}

bool PadkitService::assignAudioFiles (const int& firstSlotIdx, const juce::StringArray& paths)
{
    // The whole drop is one step, however many slots it fills. Behind a progress
    // window the slots change later, so the step closes once they have.
    beginEditGesture();

    {
        // Constructed and destroyed at once, inside the gesture opened above and before any slot
        // is changed.
        const ScopedEditStep name (*this, EditName::assignSample);
    }

    const auto started = SlotOperations::assignAudioFiles (firstSlotIdx, paths);

    // If the assignment did not start, the gesture is closed here. If it did start, batchAdopted()
    // closes it.
    if (! started)
        endEditGesture();

    return started;
}

void PadkitService::batchAdopted()
{
    // Ends the gesture that assignAudioFiles() left open.
    endEditGesture();
}

void PadkitService::audioAssigned (int slotIdx)
{
    // The settings exist in the application; zento8 assigns as it is told.
    if (auto* settings = common::AppSettingsSingleton::getInstanceWithoutCreating())
        if (settings->getTrimSilenceOnAssign())
            trimToAudible (slotIdx, common::analysis::SilenceTrimmer::defaultThresholdDb, false);
}
// Selecting a slot runs without a ScopedEditStep.
bool PadkitService::selectSlot (const int& slotIdx) { return SlotOperations::selectSlot (slotIdx); }
bool PadkitService::swapSlot (const int& fromIdx, const int& toIdx)
{
    const ScopedEditStep step (*this, EditName::moveSlot);
    return SlotOperations::swapSlot (fromIdx, toIdx);
}
bool PadkitService::deleteSlot (const int& slotIdx)
{
    const ScopedEditStep step (*this, EditName::deleteSlot);
    return SlotOperations::deleteSlot (slotIdx);
}
bool PadkitService::cutSlot (const int& slotIdx)
{
    const ScopedEditStep step (*this, EditName::cutSlot);
    return SlotOperations::cutSlot (slotIdx);
}
// Copying a slot runs without a ScopedEditStep, while cut and paste each get one.
bool PadkitService::copySlot (const int& slotIdx) { return SlotOperations::copySlot (slotIdx); }
bool PadkitService::pasteSlot (const int& slotIdx)
{
    const ScopedEditStep step (*this, EditName::pasteSlot);
    return SlotOperations::pasteSlot (slotIdx);
}
bool PadkitService::changeSlotName (const int& slotIdx, const juce::String& name)
{
    const ScopedEditStep step (*this, EditName::renameSlot);
    return SlotOperations::changeSlotName (slotIdx, name);
}

bool PadkitService::changeBpm (const int& bpmX100)
{
    const ScopedEditStep step (*this, EditName::bpm);
    return SlotDetailOperations::changeBpm (bpmX100);
}
// The overload with a slot index shares the Change BPM name with the one for the selected slot.
bool PadkitService::changeBpm (const int& slotIdx, const int& bpmX100)
{
    const ScopedEditStep step (*this, EditName::bpm);
    return SlotDetailOperations::changeBpm (slotIdx, bpmX100);
}
bool PadkitService::changeBeat (const int& beatX100, const bool& reportInvalid)
{
    const ScopedEditStep step (*this, EditName::beats);
    // reportInvalid is handed on unchanged to the slot-detail part.
    return SlotDetailOperations::changeBeat (beatX100, reportInvalid);
}
bool PadkitService::changeCalcBpmMode (const bool& on)
{
    const ScopedEditStep step (*this, EditName::bpmCalculation);
    return SlotDetailOperations::changeCalcBpmMode (on);
}
// calcBpm runs without a ScopedEditStep, unlike changeCalcBpmMode above it.
bool PadkitService::calcBpm (const int& beatX100) { return SlotDetailOperations::calcBpm (beatX100); }
bool PadkitService::changeSlotStartTime (const double& seconds)
{
    // All six start, end and range changes share the Trim name, whichever marker moves.
    const ScopedEditStep step (*this, EditName::trim);
    return SlotDetailOperations::changeSlotStartTime (seconds);
}
bool PadkitService::changeSlotStartTime (const int& slotIdx, const double& seconds)
{
    const ScopedEditStep step (*this, EditName::trim);
    return SlotDetailOperations::changeSlotStartTime (slotIdx, seconds);
}
bool PadkitService::changeSlotEndTime (const double& seconds)
{
    const ScopedEditStep step (*this, EditName::trim);
    return SlotDetailOperations::changeSlotEndTime (seconds);
}
bool PadkitService::changeSlotEndTime (const int& slotIdx, const double& seconds)
{
    const ScopedEditStep step (*this, EditName::trim);
    return SlotDetailOperations::changeSlotEndTime (slotIdx, seconds);
}
bool PadkitService::changeSlotTimeRange (const double& startSeconds, const double& endSeconds)
{
    const ScopedEditStep step (*this, EditName::trim);
    return SlotDetailOperations::changeSlotTimeRange (startSeconds, endSeconds);
}
bool PadkitService::changeSlotTimeRange (const int& slotIdx, const double& startSeconds, const double& endSeconds)
{
    const ScopedEditStep step (*this, EditName::trim);
    return SlotDetailOperations::changeSlotTimeRange (slotIdx, startSeconds, endSeconds);
}
bool PadkitService::changeGainDb (const float& gainDb)
{
    // Both gain overloads are named Change Gain.
    const ScopedEditStep step (*this, EditName::gain);
    return SlotDetailOperations::changeGainDb (gainDb);
}
bool PadkitService::changeGainDb (const int& slotIdx, const float& gainDb)
{
    const ScopedEditStep step (*this, EditName::gain);
    return SlotDetailOperations::changeGainDb (slotIdx, gainDb);
}
bool PadkitService::changeLoopMode (const bool& loop)
{
    const ScopedEditStep step (*this, EditName::loop);
    return SlotDetailOperations::changeLoopMode (loop);
}
bool PadkitService::changeLoopMode (const int& slotIdx, const bool& loop)
{
    const ScopedEditStep step (*this, EditName::loop);
    return SlotDetailOperations::changeLoopMode (slotIdx, loop);
}

bool PadkitService::trimSilence (const int& slotIdx, const float& thresholdDb)
{
    // trimSilence gets its own step name, separate from the manual Trim.
    const ScopedEditStep step (*this, EditName::trimSilence);
    return SlotDetailOperations::trimSilence (slotIdx, thresholdDb);
}
bool PadkitService::normalizeGain (const int& slotIdx)
{
    // normalizeGain is one step, named Normalize.
    const ScopedEditStep step (*this, EditName::normalize);
    return SlotDetailOperations::normalizeGain (slotIdx);
}

// A backup leaves the records as they are, so the edit history is kept.
bool PadkitService::backupDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) { return LongOperations::backupDataSet (zipFile, progress); }
// The result passes through clearEditHistoryAfter(), which posts a clear only when the restore
// succeeded.
bool PadkitService::restoreDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) { return clearEditHistoryAfter (LongOperations::restoreDataSet (zipFile, progress)); }
bool PadkitService::importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) { return clearEditHistoryAfter (LongOperations::importBanks (driveRoot, progress)); }
bool PadkitService::showExportDialog()
{
    // Said before the user picks a drive, naming the banks to shorten.
    ScopedErrorSender sender (*this);
    // When checkBankTimes refuses, no drive selection is shown and false is returned.
    if (! checkBankTimes (sender))
        return false;

    // The drive selection starts the export when the user picks a drive.
    return userInterface != nullptr && userInterface->showExportDriveSelection();
}
// Export leaves the records as they are, so the history is not cleared.
bool PadkitService::exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) { return LongOperations::exportBanks (driveRoot, progress); }
// The reference overload of import also clears the history on success, like the pointer overload.
bool PadkitService::importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress) { return clearEditHistoryAfter (LongOperations::importBanks (driveRoot, progress)); }
bool PadkitService::exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress) { return LongOperations::exportBanks (driveRoot, progress); }

// The undo and gesture calls forward unchanged to the edit-history part.
bool PadkitService::undo() { return EditOperations::undo(); }
bool PadkitService::redo() { return EditOperations::redo(); }
juce::String PadkitService::getUndoName() const { return EditOperations::getUndoName(); }
juce::String PadkitService::getRedoName() const { return EditOperations::getRedoName(); }
void PadkitService::beginEditGesture() { EditOperations::beginEditGesture(); }
void PadkitService::endEditGesture() { EditOperations::endEditGesture(); }

bool PadkitService::clearEditHistoryAfter (bool replaced)
{
    // Posted after the reload the data set posted (any thread may get here):
    // the states of the history describe records that are gone.
    if (replaced)
    {
        juce::WeakReference<ServiceContext> weakThis (this);
        juce::MessageManager::callAsync ([weakThis]
                                         {
                                             // The weak reference is to ServiceContext, so
                                             // dynamic_cast recovers the PadkitService. If the
                                             // service was destroyed before the call runs, the
                                             // result is null and nothing is cleared.
                                             if (auto* self = dynamic_cast<PadkitService*> (weakThis.get()))
                                                 self->clearEditHistory(); });
    }

    // Returned unchanged, so each caller can hand on the operation's own result.
    return replaced;
}
} // namespace padkit::service
