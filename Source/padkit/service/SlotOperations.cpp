#include "padkit/service/SlotOperations.h"

#include "common/AppConstants.h"
#include "common/UsageLogger.h"
#include "padkit/bank/BankViewModel.h"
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

    const auto duration = profile.sampleRate > 0.0 ? (double) profile.length / profile.sampleRate : 0.0;

    if (duration > DeviceLimits::maxAudioSec)
    {
        sender.setCode (ErrorCode::AudioTooLong);
        return false;
    }

    if (duration < DeviceLimits::minAudioSec)
    {
        sender.setCode (ErrorCode::AudioTooShort);
        return false;
    }

    if (! slot->applyAudioFileToAssign (std::move (reader), file, profile, false))
    {
        sender.setCode (ErrorCode::Unspecified);
        return false;
    }

    clearCalcBpmSnapshot();

    const auto name = slot->getSlotName();

    if (name.length() > DeviceLimits::maxNameLength)
        slot->setSlotName (limitName (name));

    if (DeviceLimits::isOneShotSlot (slotIdx))
        slot->setLoop (false);

    slotVM->updateSlot (*slot, slotIdx, true);
    slotPadVM->updateSlot (*slot, slotIdx, true);
    slotVM->updateSelectedIdx (slotIdx, true);
    slotDetailVM->updateSlotDetail (slotIdx, *slot, true, true);
    refreshBankTime();

    common::UsageLogger::actionAssignedAudio (file.isAChildOf (common::AppConstants::getFactorySamplesDir()), file.getFileExtension(), profile.bitRate, profile.sampleRate, profile.bitsPerSample);
    return true;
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

    auto* from = getTargetSlot (fromIdx);
    auto* to = getTargetSlot (toIdx);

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

    slot->deleteContent();
    notifyClipboardObservers();
    pushEmptiedSlot (*slot, slotIdx);
    return true;
}

bool SlotOperations::pasteSlot (const int& slotIdx)
{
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

    const auto limited = limitName (name);
    slot->setSlotName (limited);
    slotVM->updateSlotName (limited, slotIdx, true);
    return true;
}
} // namespace padkit::service
