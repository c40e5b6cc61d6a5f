/*
 * Edits the slots of the selected bank and keeps the slot list, pad grid and detail editor view
 * models in step with each change. A single file is opened, checked and applied at once. A
 * multi-file drop is planned by DropPlanner and converted by a shared SlotBatchConverter on the
 * task runner, or inline when there is none. It is then taken in on the message thread by
 * adoptBatchInto. Both paths end in finishAssign, which applies the device rules, refreshes the
 * views and bank time, and logs the assignment. Cut and delete empty the slot's content and then
 * share pushEmptiedSlot.
 */
#include "padkit/service/SlotOperations.h"

#include "common/AppConstants.h"
#include "common/ThreadRules.h"
#include "common/UsageLogger.h"
#include "padkit/bank/BankViewModel.h"
#include "padkit/service/MessageResolver.h"
#include "padkit/service/ScopedErrorSender.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"

namespace padkit::service
{
using padkit::dataset::ClipboardKind;
using padkit::dataset::DeviceLimits;
using padkit::dataset::PdkSlot;

bool SlotOperations::assignAudioFile (const int& slotIdx, const juce::File& file)
{
    // Each failing path below records its code on the sender, but the early return for a missing
    // slot or missing view models sets none.
    ScopedErrorSender sender (*this);

    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    common::AudioFileTools::SourceProfile profile;
    auto reader = slot->tryToOpenAudioFile (file, &profile);

    // A dropped file that nothing can read, or whose conversion fails, must
    // not just do nothing: the user would wait for a sample that never comes.
    if (reader == nullptr)
    {
        sender.setCode (ErrorCode::UnsupportedFormat, file.getFileName());
        return false;
    }

    // The length check runs before applyAudioFileToAssign, so a sample that is too long or too
    // short leaves the slot's content unchanged.
    if (const auto tooLongOrShort = SlotBatchConverter::checkLength (profile); tooLongOrShort != ErrorCode::None)
    {
        sender.setCode (tooLongOrShort);
        return false;
    }

    if (! slot->applyAudioFileToAssign (std::move (reader), file, profile, false))
    {
        sender.setCode (ErrorCode::Unspecified);
        return false;
    }

    finishAssign (slotIdx, *slot, file, profile, true);
    return true;
}

// A name longer than maxNameLength is shortened with limitName, and a one-shot slot never keeps
// loop on, even when the assigned audio arrived with it.
void SlotOperations::applyAssignRules (int slotIdx, PdkSlot& slot)
{
    const auto name = slot.getSlotName();

    if (name.length() > DeviceLimits::maxNameLength)
        slot.setSlotName (limitName (name));

    if (DeviceLimits::isOneShotSlot (slotIdx))
        slot.setLoop (false);
}

void SlotOperations::finishAssign (int slotIdx, PdkSlot& slot, const juce::File& file, const common::AudioFileTools::SourceProfile& profile, bool selectIt)
{
    // The calc-BPM snapshot is cleared the same way selectSlot clears it whenever the slot in the
    // detail editor changes.
    clearCalcBpmSnapshot();
    applyAssignRules (slotIdx, slot);

    slotVM->updateSlot (slot, slotIdx, true);
    slotPadVM->updateSlot (slot, slotIdx, true);

    // A single file selects its slot, while a drop passes false and refreshes the detail editor
    // only if that slot is already selected; adoptBatchInto selects the first assigned slot once
    // at the end.
    if (selectIt)
    {
        slotVM->updateSelectedIdx (slotIdx, true);
        slotDetailVM->updateSlotDetail (slotIdx, slot, true, true);
    }
    else if (slotVM->getSelectedIdx() == slotIdx)
    {
        slotDetailVM->updateSlotDetail (slotIdx, slot, true, true);
    }

    refreshBankTime();
    audioAssigned (slotIdx);

    common::UsageLogger::actionAssignedAudio (file.isAChildOf (common::AppConstants::getFactorySamplesDir()), file.getFileExtension(), profile.bitRate, profile.sampleRate, profile.bitsPerSample);
}

bool SlotOperations::assignAudioFiles (const int& firstSlotIdx, const juce::StringArray& paths)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // Only the first slot is checked here; each planned slot's target is looked up in the loop
    // below and compared with the bank again at adoption.
    if (getTargetSlot (firstSlotIdx) == nullptr || ! hasSlotViewModels())
        return false;

    // The bank is captured now so that adoption can tell whether another bank was selected while
    // converting.
    const auto bankIdx = bankVM->getSelectedIdx();
    auto plan = DropPlanner::plan (paths, firstSlotIdx, DeviceLimits::numSlotsPerBank);

    std::vector<SlotBatchConverter::Item> items;

    for (const auto& assignment : plan.assignments)
    {
        SlotBatchConverter::Item item;
        item.slot = assignment.slot;
        item.file = assignment.file;
        item.target = getTargetSlot (assignment.slot);
        items.push_back (std::move (item));
    }

    // A shared pointer keeps the converter alive for both the work lambda and the completion
    // lambda, whichever runs last.
    auto batch = std::make_shared<SlotBatchConverter> (std::move (items));

    // With nothing to convert, for example a drop of only non-audio files, adoption runs at once
    // so those files are still named in the message; the result is then false because no slot was
    // assigned.
    if (plan.assignments.isEmpty())
        return adoptBatch (*batch, bankIdx, plan);

    auto work = [batch] (padkit::dataset::TaskProgress& progress)
    { batch->run (progress); };

    // The weak reference points to the virtual base, so it is cast back to SlotOperations, and a
    // null result means the service is gone.
    auto whenDone = [weakThis = juce::WeakReference<ServiceContext> (this), batch, bankIdx, plan]
    {
        auto* self = dynamic_cast<SlotOperations*> (weakThis.get());

        if (self == nullptr)
        {
            // The editor went while converting: nothing will name these WAVs.
            for (auto& item : batch->getItems())
                item.prepared.wav.deleteFile();

            return;
        }

        self->adoptBatch (*batch, bankIdx, plan);
    };

    // Without a runner the batch runs inline with NoProgress, which never cancels, so every item
    // is attempted before adoption.
    if (taskRunner == nullptr)
    {
        NoProgress progress;
        work (progress);
        return adoptBatch (*batch, bankIdx, plan);
    }

    return taskRunner->run (TRANS ("Assign"), std::move (work), std::move (whenDone));
}

bool SlotOperations::adoptBatch (SlotBatchConverter& batch, int bankIdx, const DropPlanner::Plan& plan)
{
    const auto adopted = adoptBatchInto (batch, bankIdx, plan);
    batchAdopted();
    return adopted;
}

// Items are taken in order, and each outcome either fills its slot or adds one "file: reason"
// entry to a single warning.
bool SlotOperations::adoptBatchInto (SlotBatchConverter& batch, int bankIdx, const DropPlanner::Plan& plan)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    juce::StringArray notAssigned;
    int firstAssigned = -1;
    bool cancelled = false;
    auto* bank = getModelBank (bankIdx);
    const auto bankShown = hasSlotViewModels() && bankVM->getSelectedIdx() == bankIdx;

    for (auto& item : batch.getItems())
    {
        // An item not attempted means the run was cancelled; it is not named in the message and
        // only makes the result false.
        if (! item.attempted)
        {
            cancelled = true; // stopped before it started
            continue;
        }

        // The slot must still be the bank's: only then is the WAV named by it.
        const auto stillThere = bank != nullptr && bank->getSlotList()[item.slot] == item.target;

        // A converted WAV whose slot is no longer at that index is deleted and then reported like
        // any other failed file.
        if (item.code == ErrorCode::None && ! stillThere)
        {
            item.prepared.wav.deleteFile();
            item.code = ErrorCode::Unspecified;
        }

        if (item.code != ErrorCode::None)
        {
            notAssigned.add (item.file.getFileName() + ": " + juce::translate (MessageResolver::getSourceText (item.code)));
            continue;
        }

        item.target->adoptPreparedAudio (item.prepared);

        // Another bank selected meanwhile: the slot follows the rules, but
        // there is nothing on screen to update.
        if (bankShown)
            finishAssign (item.slot, *item.target, item.file, item.profile, false);
        else
            applyAssignRules (item.slot, *item.target);

        if (firstAssigned < 0)
            firstAssigned = item.slot;
    }

    // Selection happens only if the drop's bank is still the one shown.
    if (bankShown && firstAssigned >= 0)
        selectSlot (firstAssigned);

    for (const auto& file : plan.notAudio)
        notAssigned.add (file.getFileName() + ": " + juce::translate (MessageResolver::getSourceText (ErrorCode::UnsupportedFormat)));

    if (! plan.leftOver.isEmpty())
    {
        juce::StringArray names;

        // Without extensions: the message is one line, and these are names the user just chose.
        for (const auto& file : plan.leftOver)
            names.add (file.getFileNameWithoutExtension());

        // For example, leftover files a.wav and b.wav become "No slot left: a, b".
        notAssigned.add (TRANS ("No slot left: {files}").replace ("{files}", names.joinIntoString (", ")));
    }

    if (! notAssigned.isEmpty())
        sendErrorMessage (ErrorCode::FilesNotAssigned, padkit::ui::MessageType::Warning, notAssigned.joinIntoString ("; "));

    // True only when nothing was named, nothing was cancelled and at least one slot was filled.
    return notAssigned.isEmpty() && ! cancelled && firstAssigned >= 0;
}

bool SlotOperations::selectSlot (const int& slotIdx)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || slotVM == nullptr || slotDetailVM == nullptr)
        return false;

    clearCalcBpmSnapshot();
    slotVM->updateSelectedIdx (slotIdx, true);
    slotDetailVM->updateSlotDetail (slotIdx, *slot, false, true);
    return true;
}

bool SlotOperations::swapSlot (const int& fromIdx, const int& toIdx)
{
    if (getTargetSlot (fromIdx) == nullptr || getTargetSlot (toIdx) == nullptr || ! hasSlotViewModels())
        return false;

    auto* bank = getModelBank (bankVM->getSelectedIdx());
    bank->getSlotList().swap (fromIdx, toIdx);

    // The slots are looked up again after the swap, so from and to name the slots now at those
    // indices.
    auto* from = getTargetSlot (fromIdx);
    auto* to = getTargetSlot (toIdx);

    // A looping slot moved onto a one-shot position loses its loop, in the same way an assignment
    // does.
    if (DeviceLimits::isOneShotSlot (fromIdx))
        from->setLoop (false);

    if (DeviceLimits::isOneShotSlot (toIdx))
        to->setLoop (false);

    slotVM->updateSlot (*from, fromIdx, true);
    slotVM->updateSlot (*to, toIdx, true);
    slotPadVM->updateSlot (*from, fromIdx, true);
    slotPadVM->updateSlot (*to, toIdx, true);
    slotVM->updateSelectedIdx (toIdx, true);

    // The selection follows the moved slot: the detail editor must show what
    // its edits now act on.
    slotDetailVM->updateSlotDetail (toIdx, *to, false, true);
    return true;
}

bool SlotOperations::deleteSlot (const int& slotIdx)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    slot->deleteContent();
    pushEmptiedSlot (*slot, slotIdx);
    return true;
}

bool SlotOperations::copySlot (const int& slotIdx)
{
    ScopedErrorSender sender (*this);

    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || clipboard == nullptr)
        return false;

    // The clone is made on the temp folder through fillClipboard; a failed fill returns before the
    // clipboard observers are told anything.
    if (! fillClipboard ([slot]
                         { return ClipboardRecord (slot->cloneOnTempFolder()); },
                         ClipboardKind::slot,
                         slot->getSlotName(),
                         sender))
        return false;

    notifyClipboardObservers();
    return true;
}

bool SlotOperations::cutSlot (const int& slotIdx)
{
    ScopedErrorSender sender (*this);

    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || clipboard == nullptr || ! hasSlotViewModels())
        return false;

    if (! fillClipboard ([slot]
                         { return ClipboardRecord (slot->cloneOnTempFolder()); },
                         ClipboardKind::slot,
                         slot->getSlotName(),
                         sender))
        return false;

    // Content is deleted only after the clipboard holds the clone, so a failed copy leaves the
    // slot intact.
    slot->deleteContent();
    notifyClipboardObservers();
    pushEmptiedSlot (*slot, slotIdx);
    return true;
}

bool SlotOperations::pasteSlot (const int& slotIdx)
{
    // A clipboard record that is not a slot casts to null, and the paste then does nothing.
    auto* source = clipboard != nullptr ? dynamic_cast<PdkSlot*> (clipboard->get().get()) : nullptr;
    auto* slot = getTargetSlot (slotIdx);

    if (source == nullptr || slot == nullptr || ! hasSlotViewModels())
        return false;

    if (! slot->copyFrom (source))
        return false;

    if (DeviceLimits::isOneShotSlot (slotIdx))
        slot->setLoop (false);

    slotVM->updateSlot (*slot, slotIdx, true);
    slotPadVM->updateSlot (*slot, slotIdx, true);

    // The detail editor is refreshed only when the pasted-into slot is the selected one.
    if (slotIdx == slotVM->getSelectedIdx())
        slotDetailVM->updateSlotDetail (slotIdx, *slot, false, true);

    refreshBankTime();
    return true;
}

bool SlotOperations::changeSlotName (const int& slotIdx, const juce::String& name)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || slotVM == nullptr || slotDetailVM == nullptr)
        return false;

    // The same limited name is stored and shown, so the slot list never displays a name the slot
    // does not hold.
    const auto limited = limitName (name);
    slot->setSlotName (limited);
    slotVM->updateSlotName (limited, slotIdx, true);
    return true;
}
} // namespace padkit::service
