/*
 * Holds the state and helpers that every operations area of the service shares. The constructor
 * opens the data set and keeps the model, the bank collection and the clipboard it hands out.
 * Index lookups turn any index out of range into null instead of failing. The push helpers copy
 * the model into the view models. Errors go out as bubbles through the user interface, worded by
 * the message resolver, and are silently dropped while either of the two is unset.
 */
#include "padkit/service/ServiceContext.h"

#include "common/AppConstants.h"
#include "common/ThreadRules.h"
#include "padkit/bank/BankViewModel.h"
#include "padkit/browse/BrowseViewModel.h"
#include "padkit/service/BankTime.h"
#include "padkit/service/IServiceUserInterface.h"
#include "padkit/service/MessageResolver.h"
#include "padkit/service/ScopedErrorSender.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"

namespace padkit::service
{
using padkit::dataset::ClipboardKind;
using padkit::dataset::DeviceLimits;
using padkit::dataset::PdkBank;
using padkit::dataset::PdkSlot;
using padkit::ui::MessageType;

ServiceContext::ServiceContext()
    : dataSet (padkit::dataset::PdkDataSet::createInstance())
{
    // The three pointers are fetched once here; the rest of the class reads them directly instead
    // of asking the data set each time.
    model = dataSet->getModel();
    collection = dataSet->getBankCollection();
    clipboard = dataSet->getClipboard();
}

ServiceContext::~ServiceContext() = default;

bool ServiceContext::allAudioFilesExist (const PdkBank& bank)
{
    // A slot whose path is the default juce::File() names no audio, so empty slots never make a
    // bank fail this check.
    for (auto* slot : bank.getSlotList())
    {
        const auto file = slot->getActualAudioFilePath();

        if (file != juce::File() && ! file.existsAsFile())
            return false;
    }

    return true;
}

bool ServiceContext::fillClipboard (const std::function<ClipboardRecord()>& makeClone, ClipboardKind kind, const juce::String& name, ScopedErrorSender& sender)
{
    // The old clone goes first, so its temporary files make room for the new one.
    clipboard->clear();
    // The clone is made only after the clear, so the old record is already released when
    // makeClone() runs.
    clipboard->set (makeClone());

    // A clone fails when the source's WAV files are gone, or when there is no
    // private folder to put the copies in; the description of the clipboard
    // then stays as it was.
    if (clipboard->isEmpty())
    {
        // The message names the cause: with no temporary folder the copy itself could not be made;
        // otherwise a source file was missing.
        sender.setCode (common::AppConstants::getTempDir() == juce::File() ? ErrorCode::CopyFailed : ErrorCode::FileMissing);
        return false;
    }

    // Kind and name change only on success. Observers are not told here; that is left to
    // notifyClipboardObservers().
    clipboardKind = kind;
    clipboardName = name;
    return true;
}

void ServiceContext::notifyClipboardObservers()
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    // The info is read once before the loop, so every observer receives the same value.
    const auto info = getClipboardInfo();
    clipboardObservers.call ([&] (ClipboardObserver& o)
                             { o.onClipboardChanged (info); });
}

PdkBank* ServiceContext::getModelBank (int bankIdx) const
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (model == nullptr)
        return nullptr;

    const auto& list = model->getBankList();
    // The index must be below both the list size and the device's bank count, so banks past the
    // device limit are never returned; negative indices give null too.
    return juce::isPositiveAndBelow (bankIdx, juce::jmin (DeviceLimits::numBanks, list.size())) ? list.getUnchecked (bankIdx) : nullptr;
}

PdkBank* ServiceContext::getCollectionBank (int collectionIdx) const
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // Collection indices are checked against the collection size only; it has no device limit.
    if (collection == nullptr || ! juce::isPositiveAndBelow (collectionIdx, collection->size()))
        return nullptr;

    return (*collection)[collectionIdx].get();
}

PdkSlot* ServiceContext::getTargetSlot (int slotIdx) const
{
    if (bankVM == nullptr)
        return nullptr;

    // The bank is the one selected in the bank view model, so the result depends on that selection
    // as well as on slotIdx.
    auto* bank = getModelBank (bankVM->getSelectedIdx());

    if (bank == nullptr)
        return nullptr;

    const auto& list = bank->getSlotList();
    // The same double bound as for banks: below the slot list size and below the device's slots
    // per bank.
    return juce::isPositiveAndBelow (slotIdx, juce::jmin (DeviceLimits::numSlotsPerBank, list.size())) ? list.getUnchecked (slotIdx) : nullptr;
}

double ServiceContext::getSelectedBankTime() const
{
    // With no bank view model the time is 0 rather than a lookup of an unknown bank.
    if (bankVM == nullptr)
        return 0.0;

    return getBankTimeSec (getModelBank (bankVM->getSelectedIdx()));
}

bool ServiceContext::hasSlotViewModels() const noexcept
{
    return bankVM != nullptr && slotVM != nullptr && slotPadVM != nullptr && slotDetailVM != nullptr;
}

int ServiceContext::selectedSlotIdx() const
{
    return slotVM != nullptr ? slotVM->getSelectedIdx() : -1;
}

juce::String ServiceContext::limitName (const juce::String& typed)
{
    // Spaces at either end are invisible in every list and on the device's
    // screen, and would let two names that read the same differ.
    const auto name = typed.trim();

    // The length is checked after trimming, so surrounding spaces never cause a truncation
    // warning.
    if (name.length() <= DeviceLimits::maxNameLength)
        return name;

    // The cut-down name is still returned; the message is a warning, not a refusal.
    sendErrorMessage (ErrorCode::TextTruncated, MessageType::Warning);
    return name.substring (0, DeviceLimits::maxNameLength);
}

void ServiceContext::clearCalcBpmSnapshot()
{
    // With snapshotValid false, leaving the calculation mode restores nothing.
    savedBpm = savedStartSec = savedEndSec = 0.0;
    snapshotValid = false;
}

void ServiceContext::refreshBankTime()
{
    if (bankVM != nullptr)
        bankVM->updateBankTime (getSelectedBankTime(), bankVM->getSelectedIdx(), true);
}

void ServiceContext::refreshSlotArea (PdkBank& bank, bool audioChanged)
{
    // Precondition: slotVM, slotPadVM and slotDetailVM are used without null checks, so callers
    // must have all three set.
    const auto& list = bank.getSlotList();
    slotVM->updateSlotList (list, true);
    slotPadVM->updateSlotList (list, true);

    const auto idx = slotVM->getSelectedIdx();

    // The detail editor is refreshed only when the selection points at an existing slot of this
    // bank.
    if (juce::isPositiveAndBelow (idx, list.size()) && list.getUnchecked (idx) != nullptr)
        slotDetailVM->updateSlotDetail (idx, *list.getUnchecked (idx), audioChanged, true);
}

void ServiceContext::pushEmptiedSlot (PdkSlot& slot, int slotIdx)
{
    // Same precondition as refreshSlotArea(): the slot view models are dereferenced unchecked.
    slotVM->updateSlot (slot, slotIdx, true);

    if (slotIdx == slotVM->getSelectedIdx())
        slotDetailVM->updateSlotDetail (slotIdx, slot, false, true);

    slotPadVM->updateSlot (slot, slotIdx, true);
    // The bank time is refreshed last, since an emptied slot no longer adds to it.
    refreshBankTime();
}

void ServiceContext::updateViewModels (bool withCollection)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // With no model or any slot view model missing, nothing is pushed at all.
    if (model == nullptr || ! hasSlotViewModels())
        return;

    if (withCollection)
    {
        // A collection push without a browse view model abandons the whole update, banks and slots
        // included.
        if (browseVM == nullptr)
            return;

        browseVM->updateCollectionAll (collection, true);
    }

    bankVM->updateBankList (model->getBankList(), true);
    bankVM->updateFavoriteIdx (model->getFavoriteIndex(), true);

    if (auto* bank = getModelBank (bankVM->getSelectedIdx()))
    {
        slotVM->updateSlotList (bank->getSlotList(), true);
        slotPadVM->updateSlotList (bank->getSlotList(), true);

        // The detail view is filled from the slot record itself, for the slot selected in the slot
        // view model.
        if (auto* slot = getTargetSlot (slotVM->getSelectedIdx()))
            slotDetailVM->updateSlotDetailFromSource (slotVM->getSelectedIdx(), *slot, true);
    }
}

void ServiceContext::sendErrorMessage (ErrorCode code, MessageType type, const juce::String& subject)
{
    if (userInterface == nullptr || messageResolver == nullptr)
        return;

    // The subject is passed separately from the resolved message, so the bubble can show what the
    // error concerns.
    userInterface->showMessage (messageResolver->getErrorMessage (code), subject, type);
}

bool ServiceContext::checkBankTimes (ScopedErrorSender& sender) const
{
    if (model == nullptr)
        return true;

    // Indices and names are gathered in parallel, one name per index, as
    // describeBanksOverTimeLimit() expects.
    juce::Array<int> over;
    juce::StringArray names;
    const auto& banks = model->getBankList();

    // Every bank in the model's list is checked, including any past the device's bank count that
    // getModelBank() would not return.
    for (int i = 0; i < banks.size(); ++i)
        if (getBankTimeSec (banks.getUnchecked (i)) > DeviceLimits::maxBankTimeSec)
        {
            over.add (i);
            names.add (banks.getUnchecked (i)->getBankName());
        }

    if (over.isEmpty())
        return true;

    sender.setCode (ErrorCode::BankTooLong, describeBanksOverTimeLimit (over, names));
    return false;
}

juce::String ServiceContext::describeBanksOverTimeLimit (const juce::Array<int>& bankIndices, const juce::StringArray& bankNames)
{
    juce::StringArray banks;
    for (int i = 0; i < bankIndices.size(); ++i)
    {
        // Indices are shown from 1, so bank index 2 reads "BANK 3"; an empty name leaves just the
        // number.
        auto text = "BANK " + juce::String (bankIndices[i] + 1);
        if (bankNames[i].isNotEmpty())
            text << " \"" << bankNames[i] << "\"";
        banks.add (text);
    }

    // The limit is rounded to whole seconds for display.
    return TRANS ("Over {sec} seconds: {banks}")
        .replace ("{sec}", juce::String (juce::roundToInt (DeviceLimits::maxBankTimeSec)))
        .replace ("{banks}", banks.joinIntoString (", "));
}
} // namespace padkit::service
