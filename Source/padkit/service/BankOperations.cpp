/*
 * Each operation checks its indices and the view models it needs, and returns false with nothing
 * changed when a lookup fails. It then changes the device set's bank in the model (a copy from the
 * collection or clipboard, a swap, an emptying, a rename) and pushes the result into the bank view
 * model. The slot views are refreshed only when the shown bank changed. A failure that the user
 * should hear about sets its code on the ScopedErrorSender opened at the start.
 */
#include "padkit/service/BankOperations.h"

#include "padkit/bank/BankViewModel.h"
#include "padkit/service/ScopedErrorSender.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"

namespace padkit::service
{
using padkit::dataset::ClipboardKind;
using padkit::dataset::PdkBank;

bool BankOperations::assignBank (const int& collectionIdx, const int& bankIdx, const juce::String& name)
{
    ScopedErrorSender sender (*this);

    auto* source = getCollectionBank (collectionIdx);
    auto* target = getModelBank (bankIdx);

    if (source == nullptr || target == nullptr || bankVM == nullptr || slotVM == nullptr || slotPadVM == nullptr)
        return false;

    // Checked before copyFrom, so a collection bank whose audio is gone never overwrites the
    // device bank.
    if (! allAudioFilesExist (*source))
    {
        sender.setCode (ErrorCode::FileMissing);
        return false;
    }

    if (! target->copyFrom (source))
        return false;

    // An empty name, or one equal to the source's, keeps the name the copy brought along.
    if (name.isNotEmpty() && name != source->getBankName())
        target->setBankName (name);

    bankVM->updateBank (target, bankIdx, true);
    bankVM->updateSelectedIdx (bankIdx, true);
    // The selected bank's slots were just replaced, so a BPM snapshot taken from the old slot no
    // longer applies.
    clearCalcBpmSnapshot();

    // Both slot views read the target's new slot list; the detail view follows the slot that stays
    // selected, when there is one.
    slotVM->updateSlotList (target->getSlotList(), true);
    slotPadVM->updateSlotList (target->getSlotList(), true);

    if (slotDetailVM != nullptr)
        if (auto* slot = getTargetSlot (slotVM->getSelectedIdx()))
            slotDetailVM->updateSlotDetail (slotVM->getSelectedIdx(), *slot, true, true);

    return true;
}

bool BankOperations::setFavoriteBank (const int& bankIdx)
{
    if (bankVM == nullptr || getModelBank (bankIdx) == nullptr)
        return false;

    // The model is changed first and the view follows, as in every operation here.
    model->setFavoriteIndex (bankIdx);
    bankVM->updateFavoriteIdx (bankIdx, true);
    return true;
}

bool BankOperations::selectBank (const int& bankIdx)
{
    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr || ! hasSlotViewModels())
        return false;

    bankVM->updateSelectedIdx (bankIdx, true);
    clearCalcBpmSnapshot();
    refreshSlotArea (*bank, false);
    return true;
}

bool BankOperations::swapBank (const int& fromIdx, const int& toIdx)
{
    if (getModelBank (fromIdx) == nullptr || getModelBank (toIdx) == nullptr || ! hasSlotViewModels())
        return false;

    // After the swap each index holds the other bank, so both rows are fetched anew; the selection
    // follows the bank that was dragged to toIdx.
    model->getBankList().swap (fromIdx, toIdx);

    bankVM->updateBank (getModelBank (fromIdx), fromIdx, true);
    bankVM->updateBank (getModelBank (toIdx), toIdx, true);
    bankVM->updateSelectedIdx (toIdx, true);
    return true;
}

bool BankOperations::deleteBank (const int& bankIdx)
{
    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr || ! hasSlotViewModels())
        return false;

    // The bank is emptied in place, so its row stays, and the slot area is refreshed only when
    // that bank is the one shown.
    bank->deleteContent();
    bankVM->updateBank (bank, bankIdx, true);

    if (bankIdx == bankVM->getSelectedIdx())
        refreshSlotArea (*bank, false);

    return true;
}

bool BankOperations::copyBank (const int& bankIdx)
{
    ScopedErrorSender sender (*this);

    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr || clipboard == nullptr)
        return false;

    // The clipboard gets a clone in the temp folder, so later edits of the device bank leave it
    // unchanged; observers hear of it only when the fill succeeded.
    if (! fillClipboard ([bank]
                         { return ClipboardRecord (bank->cloneOnTempFolder()); },
                         ClipboardKind::bank,
                         bank->getBankName(),
                         sender))
        return false;

    notifyClipboardObservers();
    return true;
}

bool BankOperations::pasteBank (const int& bankIdx, const juce::String& name)
{
    // Only a bank on the clipboard can be pasted here; the dynamic_cast gives null for any other
    // kind, and the paste fails.
    auto* source = clipboard != nullptr ? dynamic_cast<PdkBank*> (clipboard->get().get()) : nullptr;
    auto* target = getModelBank (bankIdx);

    if (source == nullptr || target == nullptr || ! hasSlotViewModels())
        return false;

    if (! target->copyFrom (source))
        return false;

    // After copyFrom the target carries the source's name, so this compares against the pasted
    // name.
    if (name.isNotEmpty() && name != target->getBankName())
        target->setBankName (name);

    bankVM->updateBank (target, bankIdx, true);

    if (bankIdx == bankVM->getSelectedIdx())
        refreshSlotArea (*target, false);

    return true;
}

bool BankOperations::changeBankName (const int& bankIdx, const juce::String& name)
{
    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr || bankVM == nullptr || slotVM == nullptr)
        return false;

    // Model and view get the same limited text, so what is shown matches what is stored.
    const auto limited = limitName (name);
    bank->setBankName (limited);
    bankVM->updateBankName (limited, bankIdx, true);
    return true;
}
} // namespace padkit::service
