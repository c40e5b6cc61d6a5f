#include "padkit/service/PadkitService.h"

#include "padkit/bank/BankViewModel.h"
#include "padkit/browse/BrowseViewModel.h"
#include "padkit/service/BankTime.h"
#include "padkit/service/MessageResolver.h"
#include "padkit/service/ScopedErrorSender.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/MessageManager.h"

#include <cmath>

namespace padkit::service
{
using padkit::dataset::PdkBank;
using padkit::dataset::PdkSlot;
using padkit::ui::MessageType;

namespace
{
    constexpr double minBpm = 40.0;
    constexpr double maxBpm = 999.99;
    constexpr float minGainDb = -18.0f;
    constexpr float maxGainDb = 9.0f;
    constexpr int numSlots = 4;
    constexpr int numBanks = 15;

    double roundTo (double value, double scale)
    {
        return std::trunc (value * scale + std::copysign (0.49999999999999994, value)) / scale;
    }

    int toHundredths (double value) { return (int) std::lround (value * 100.0); }

    juce::int64 toFrames (double seconds, double rate) { return (juce::int64) (seconds * rate); }
    double toSeconds (juce::int64 frames, double rate) { return (double) frames / rate; }
    juce::int64 minLengthFrames (double rate) { return (juce::int64) (0.01 * rate); }

    bool isOneShotSlot (int slotIdx) { return slotIdx == 0 || slotIdx == 1; }

    /** True when every slot that names an audio file still has it on disk. */
    bool allAudioFilesExist (const PdkBank& bank)
    {
        for (auto* slot : bank.getSlotList())
        {
            const auto file = slot->getActualAudioFilePath();

            if (file != juce::File() && ! file.existsAsFile())
                return false;
        }

        return true;
    }
} // namespace

double PadkitService::round2 (double value) { return roundTo (value, 100.0); }
double PadkitService::roundMs (double value) { return roundTo (value, 1000.0); }

//==============================================================================
PadkitService::PadkitService()
    : dataSet (padkit::dataset::PdkDataSet::createInstance())
{
    model = dataSet->getModel();
    collection = dataSet->getBankCollection();
    clipboard = dataSet->getClipboard();
}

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

void PadkitService::setSlotDetailVM (padkit::slot_detail::SlotDetailViewModel* vm) { slotDetailVM = vm; }
void PadkitService::setMessageManager (padkit::ui::MessageManager* manager) { messageManager = manager; }
void PadkitService::setMessageResolver (MessageResolver* resolver) { messageResolver = resolver; }

void PadkitService::addClipboardObserver (ClipboardObserver* observer)
{
    if (observer == nullptr)
        return;

    clipboardObservers.add (observer);
    observer->onClipboardChanged (getClipboardInfo());
}

void PadkitService::removeClipboardObserver (ClipboardObserver* observer)
{
    clipboardObservers.remove (observer);
}

bool PadkitService::fillClipboard (const std::function<ClipboardRecord()>& makeClone, int kind, const juce::String& name, ScopedErrorSender& sender)
{
    // The old clone goes first, so its temporary files make room for the new one.
    clipboard->clear();
    clipboard->set (makeClone());

    // A clone fails when the source's WAV files are gone; the description of
    // the clipboard then stays as it was.
    if (clipboard->isEmpty())
    {
        sender.setCode (ErrorCode::FileMissing);
        return false;
    }

    clipboardKind = kind;
    clipboardName = name;
    return true;
}

void PadkitService::notifyClipboardObservers()
{
    const auto info = getClipboardInfo();
    clipboardObservers.call ([&] (ClipboardObserver& o)
                             { o.onClipboardChanged (info); });
}

//==============================================================================
PdkBank* PadkitService::getModelBank (int bankIdx) const
{
    if (model == nullptr)
        return nullptr;

    const auto& list = model->getBankList();
    return juce::isPositiveAndBelow (bankIdx, juce::jmin (numBanks, list.size())) ? list.getUnchecked (bankIdx) : nullptr;
}

PdkBank* PadkitService::getCollectionBank (int collectionIdx) const
{
    if (collection == nullptr || ! juce::isPositiveAndBelow (collectionIdx, collection->size()))
        return nullptr;

    return (*collection)[collectionIdx].get();
}

PdkSlot* PadkitService::getTargetSlot (int slotIdx) const
{
    if (bankVM == nullptr)
        return nullptr;

    auto* bank = getModelBank (bankVM->getSelectedIdx());

    if (bank == nullptr)
        return nullptr;

    const auto& list = bank->getSlotList();
    return juce::isPositiveAndBelow (slotIdx, juce::jmin (numSlots, list.size())) ? list.getUnchecked (slotIdx) : nullptr;
}

double PadkitService::getSelectedBankTime() const
{
    if (bankVM == nullptr)
        return 0.0;

    return getBankTimeSec (getModelBank (bankVM->getSelectedIdx()));
}

bool PadkitService::hasSlotViewModels() const noexcept
{
    return bankVM != nullptr && slotVM != nullptr && slotPadVM != nullptr && slotDetailVM != nullptr;
}

int PadkitService::selectedSlotIdx() const
{
    return slotVM != nullptr ? slotVM->getSelectedIdx() : -1;
}

juce::String PadkitService::limitName (const juce::String& name)
{
    if (name.length() <= maxNameLength)
        return name;

    sendErrorMessage (ErrorCode::TextTruncated, MessageType::Warning);
    return name.substring (0, maxNameLength);
}

void PadkitService::clearCalcBpmSnapshot()
{
    savedBpm = savedStartSec = savedEndSec = 0.0;
    snapshotValid = false;
}

void PadkitService::refreshBankTime()
{
    if (bankVM != nullptr)
        bankVM->updateBankTime (getSelectedBankTime(), bankVM->getSelectedIdx(), true);
}

void PadkitService::refreshSlotArea (PdkBank& bank, bool audioChanged)
{
    const auto& list = bank.getSlotList();
    slotVM->updateSlotList (list, true);
    slotPadVM->updateSlotList (list, true);

    const auto idx = slotVM->getSelectedIdx();

    if (juce::isPositiveAndBelow (idx, list.size()) && list.getUnchecked (idx) != nullptr)
        slotDetailVM->updateSlotDetail (idx, *list.getUnchecked (idx), audioChanged, true);
}

void PadkitService::pushEmptiedSlot (PdkSlot& slot, int slotIdx)
{
    slotVM->updateSlot (slot, slotIdx, true);

    if (slotIdx == slotVM->getSelectedIdx())
        slotDetailVM->updateSlotDetail (slotIdx, slot, false, true);

    slotPadVM->updateSlot (slot, slotIdx, true);
    refreshBankTime();
}

void PadkitService::updateViewModels (bool withCollection)
{
    if (model == nullptr || ! hasSlotViewModels())
        return;

    if (withCollection)
    {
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

        if (auto* slot = getTargetSlot (slotVM->getSelectedIdx()))
            slotDetailVM->updateSlotDetailFromSource (slotVM->getSelectedIdx(), *slot, true);
    }
}

void PadkitService::sendErrorMessage (ErrorCode code, MessageType type)
{
    if (messageManager == nullptr || messageResolver == nullptr)
        return;

    messageManager->add (messageResolver->getErrorMessage (code), type);
}

//==============================================================================
// Bank collection

bool PadkitService::addToCollection (const int& bankIdx, const int& collectionIdx, const juce::String& name)
{
    ScopedErrorSender sender (*this);

    if (collection == nullptr || browseVM == nullptr)
        return false;

    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr)
        return false;

    if (getBankTimeSec (bank) > maxBankTimeSec)
    {
        sender.setCode (ErrorCode::BankTooLong);
        return false;
    }

    if (juce::isPositiveAndBelow (collectionIdx, collection->size()))
    {
        // The new copy goes in before the old entry is removed, so a failed
        // copy never costs the user the entry being overwritten.
        if (collection->size() < padkit::dataset::PdkBankCollection::maxNumBanks)
        {
            if (collection->insert (collectionIdx, bank) == nullptr)
                return false;

            collection->remove (collectionIdx + 1);
        }
        else
        {
            collection->remove (collectionIdx);

            if (collection->insert (collectionIdx, bank) == nullptr)
                return false;
        }

        browseVM->updateCollection (bank, collectionIdx, true);
        browseVM->updateSelectedIdx (collectionIdx, true);
        return true;
    }

    if (collection->size() >= padkit::dataset::PdkBankCollection::maxNumBanks)
    {
        sender.setCode (ErrorCode::CollectionFull);
        return false;
    }

    if (! allAudioFilesExist (*bank))
    {
        sender.setCode (ErrorCode::FileMissing);
        return false;
    }

    auto entry = collection->add (bank);

    if (entry == nullptr)
        return false;

    const PdkBank* shown = bank;

    if (name.isNotEmpty() && name != bank->getBankName())
    {
        entry->setBankName (name);
        shown = entry.get();
    }

    const auto lastIdx = collection->size() - 1;
    browseVM->updateCollection (shown, lastIdx, true);
    browseVM->updateSelectedIdx (lastIdx, true);
    return true;
}

bool PadkitService::sortCollection (const int& fromIdx, const int& toIdx)
{
    if (collection == nullptr || browseVM == nullptr)
        return false;

    const auto size = collection->size();

    if (! juce::isPositiveAndBelow (fromIdx, size) || ! juce::isPositiveAndNotGreaterThan (toIdx, size)
        || toIdx == fromIdx || toIdx == fromIdx + 1)
        return false;

    const auto newIdx = fromIdx < toIdx ? toIdx - 1 : toIdx;
    collection->move (fromIdx, newIdx);

    for (int i = juce::jmin (fromIdx, toIdx); i < juce::jmax (fromIdx + 1, toIdx); ++i)
        browseVM->updateCollection (getCollectionBank (i), i, true);

    browseVM->updateSelectedIdx (newIdx, true);
    return true;
}

bool PadkitService::deleteFromCollection (const int& collectionIdx)
{
    if (browseVM == nullptr || getCollectionBank (collectionIdx) == nullptr)
        return false;

    collection->remove (collectionIdx);
    browseVM->updateCollection (nullptr, collectionIdx, true);
    return true;
}

bool PadkitService::changeNameOnCollection (const int& collectionIdx, const juce::String& name)
{
    auto* entry = getCollectionBank (collectionIdx);

    if (browseVM == nullptr || entry == nullptr)
        return false;

    const auto limited = limitName (name);
    entry->setBankName (limited);
    browseVM->updateBankName (limited, collectionIdx, true);
    return true;
}

//==============================================================================
// Banks of the device set

bool PadkitService::assignBank (const int& collectionIdx, const int& bankIdx, const juce::String& name)
{
    ScopedErrorSender sender (*this);

    auto* source = getCollectionBank (collectionIdx);
    auto* target = getModelBank (bankIdx);

    if (source == nullptr || target == nullptr || bankVM == nullptr || slotVM == nullptr || slotPadVM == nullptr)
        return false;

    if (! allAudioFilesExist (*source))
    {
        sender.setCode (ErrorCode::FileMissing);
        return false;
    }

    if (! target->copyFrom (source))
        return false;

    if (name.isNotEmpty() && name != source->getBankName())
        target->setBankName (name);

    bankVM->updateBank (target, bankIdx, true);
    bankVM->updateSelectedIdx (bankIdx, true);
    clearCalcBpmSnapshot();

    slotVM->updateSlotList (target->getSlotList(), true);
    slotPadVM->updateSlotList (target->getSlotList(), true);

    if (slotDetailVM != nullptr)
        if (auto* slot = getTargetSlot (slotVM->getSelectedIdx()))
            slotDetailVM->updateSlotDetail (slotVM->getSelectedIdx(), *slot, true, true);

    return true;
}

bool PadkitService::setFavoriteBank (const int& bankIdx)
{
    if (bankVM == nullptr || getModelBank (bankIdx) == nullptr)
        return false;

    model->setFavoriteIndex (bankIdx);
    bankVM->updateFavoriteIdx (bankIdx, true);
    return true;
}

bool PadkitService::selectBank (const int& bankIdx)
{
    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr || ! hasSlotViewModels())
        return false;

    bankVM->updateSelectedIdx (bankIdx, true);
    clearCalcBpmSnapshot();
    refreshSlotArea (*bank, false);
    return true;
}

bool PadkitService::swapBank (const int& fromIdx, const int& toIdx)
{
    if (getModelBank (fromIdx) == nullptr || getModelBank (toIdx) == nullptr || ! hasSlotViewModels())
        return false;

    model->getBankList().swap (fromIdx, toIdx);

    bankVM->updateBank (getModelBank (fromIdx), fromIdx, true);
    bankVM->updateBank (getModelBank (toIdx), toIdx, true);
    bankVM->updateSelectedIdx (toIdx, true);
    return true;
}

bool PadkitService::deleteBank (const int& bankIdx)
{
    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr || ! hasSlotViewModels())
        return false;

    bank->deleteContent();
    bankVM->updateBank (bank, bankIdx, true);

    if (bankIdx == bankVM->getSelectedIdx())
        refreshSlotArea (*bank, false);

    return true;
}

bool PadkitService::copyBank (const int& bankIdx)
{
    ScopedErrorSender sender (*this);

    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr || clipboard == nullptr)
        return false;

    if (! fillClipboard ([bank]
                         { return ClipboardRecord (bank->cloneOnTempFolder()); },
                         1,
                         bank->getBankName(),
                         sender))
        return false;

    notifyClipboardObservers();
    return true;
}

bool PadkitService::pasteBank (const int& bankIdx, const juce::String& name)
{
    auto* source = clipboard != nullptr ? dynamic_cast<PdkBank*> (clipboard->get().get()) : nullptr;
    auto* target = getModelBank (bankIdx);

    if (source == nullptr || target == nullptr || ! hasSlotViewModels())
        return false;

    if (! target->copyFrom (source))
        return false;

    if (name.isNotEmpty() && name != target->getBankName())
        target->setBankName (name);

    bankVM->updateBank (target, bankIdx, true);

    if (bankIdx == bankVM->getSelectedIdx())
        refreshSlotArea (*target, false);

    return true;
}

bool PadkitService::changeBankName (const int& bankIdx, const juce::String& name)
{
    auto* bank = getModelBank (bankIdx);

    if (bank == nullptr || bankVM == nullptr || slotVM == nullptr)
        return false;

    const auto limited = limitName (name);
    bank->setBankName (limited);
    bankVM->updateBankName (limited, bankIdx, true);
    return true;
}

//==============================================================================
// Slots

bool PadkitService::assignAudioFile (const int& slotIdx, const juce::File& file)
{
    ScopedErrorSender sender (*this);

    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    common::AudioFileTools::SourceProfile profile;
    auto reader = slot->tryToOpenAudioFile (file, &profile);

    if (reader == nullptr)
        return false;

    const auto duration = profile.sampleRate > 0.0 ? (double) profile.length / profile.sampleRate : 0.0;

    if (duration > maxAudioSec)
    {
        sender.setCode (ErrorCode::AudioTooLong);
        return false;
    }

    if (duration < minAudioSec)
    {
        sender.setCode (ErrorCode::AudioTooShort);
        return false;
    }

    if (! slot->applyAudioFileToAssign (std::move (reader), file, profile, false))
        return false;

    clearCalcBpmSnapshot();

    const auto name = slot->getSlotName();

    if (name.length() > maxNameLength)
        slot->setSlotName (limitName (name));

    if (isOneShotSlot (slotIdx))
        slot->setLoop (false);

    slotVM->updateSlot (*slot, slotIdx, true);
    slotPadVM->updateSlot (*slot, slotIdx, true);
    slotVM->updateSelectedIdx (slotIdx, true);
    slotDetailVM->updateSlotDetail (slotIdx, *slot, true, true);
    refreshBankTime();
    return true;
}

bool PadkitService::selectSlot (const int& slotIdx)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || slotVM == nullptr || slotDetailVM == nullptr)
        return false;

    clearCalcBpmSnapshot();
    slotVM->updateSelectedIdx (slotIdx, true);
    slotDetailVM->updateSlotDetail (slotIdx, *slot, false, true);
    return true;
}

bool PadkitService::swapSlot (const int& fromIdx, const int& toIdx)
{
    if (getTargetSlot (fromIdx) == nullptr || getTargetSlot (toIdx) == nullptr || ! hasSlotViewModels())
        return false;

    auto* bank = getModelBank (bankVM->getSelectedIdx());
    bank->getSlotList().swap (fromIdx, toIdx);

    auto* from = getTargetSlot (fromIdx);
    auto* to = getTargetSlot (toIdx);

    if (isOneShotSlot (fromIdx))
        from->setLoop (false);

    if (isOneShotSlot (toIdx))
        to->setLoop (false);

    slotVM->updateSlot (*from, fromIdx, true);
    slotVM->updateSlot (*to, toIdx, true);
    slotPadVM->updateSlot (*from, fromIdx, true);
    slotPadVM->updateSlot (*to, toIdx, true);
    slotVM->updateSelectedIdx (toIdx, true);
    return true;
}

bool PadkitService::deleteSlot (const int& slotIdx)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    slot->deleteContent();
    pushEmptiedSlot (*slot, slotIdx);
    return true;
}

bool PadkitService::copySlot (const int& slotIdx)
{
    ScopedErrorSender sender (*this);

    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || clipboard == nullptr)
        return false;

    if (! fillClipboard ([slot]
                         { return ClipboardRecord (slot->cloneOnTempFolder()); },
                         2,
                         slot->getSlotName(),
                         sender))
        return false;

    notifyClipboardObservers();
    return true;
}

bool PadkitService::cutSlot (const int& slotIdx)
{
    ScopedErrorSender sender (*this);

    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || clipboard == nullptr || ! hasSlotViewModels())
        return false;

    if (! fillClipboard ([slot]
                         { return ClipboardRecord (slot->cloneOnTempFolder()); },
                         2,
                         slot->getSlotName(),
                         sender))
        return false;

    slot->deleteContent();
    notifyClipboardObservers();
    pushEmptiedSlot (*slot, slotIdx);
    return true;
}

bool PadkitService::pasteSlot (const int& slotIdx)
{
    auto* source = clipboard != nullptr ? dynamic_cast<PdkSlot*> (clipboard->get().get()) : nullptr;
    auto* slot = getTargetSlot (slotIdx);

    if (source == nullptr || slot == nullptr || ! hasSlotViewModels())
        return false;

    if (! slot->copyFrom (source))
        return false;

    if (isOneShotSlot (slotIdx))
        slot->setLoop (false);

    slotVM->updateSlot (*slot, slotIdx, true);
    slotPadVM->updateSlot (*slot, slotIdx, true);

    if (slotIdx == slotVM->getSelectedIdx())
        slotDetailVM->updateSlotDetail (slotIdx, *slot, false, true);

    refreshBankTime();
    return true;
}

bool PadkitService::changeSlotName (const int& slotIdx, const juce::String& name)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || slotVM == nullptr || slotDetailVM == nullptr)
        return false;

    const auto limited = limitName (name);
    slot->setSlotName (limited);
    slotVM->updateSlotName (limited, slotIdx, true);
    return true;
}

//==============================================================================
// Slot detail editing

bool PadkitService::changeBpm (const int& bpmX100) { return slotVM != nullptr && changeBpm (slotVM->getSelectedIdx(), bpmX100); }
bool PadkitService::changeSlotStartTime (const double& seconds) { return slotVM != nullptr && changeSlotStartTime (slotVM->getSelectedIdx(), seconds); }
bool PadkitService::changeSlotEndTime (const double& seconds) { return slotVM != nullptr && changeSlotEndTime (slotVM->getSelectedIdx(), seconds); }
bool PadkitService::changeSlotTimeRange (const double& startSeconds, const double& endSeconds) { return slotVM != nullptr && changeSlotTimeRange (slotVM->getSelectedIdx(), startSeconds, endSeconds); }
bool PadkitService::changeGainDb (const float& gainDb) { return slotVM != nullptr && changeGainDb (slotVM->getSelectedIdx(), gainDb); }
bool PadkitService::changeLoopMode (const bool& loop) { return slotVM != nullptr && changeLoopMode (slotVM->getSelectedIdx(), loop); }

juce::int64 PadkitService::limitLengthForBeats (juce::int64 lengthFrames, double rate) const
{
    const auto beats = slotDetailVM->getBeatValue();

    if (! calcBpmMode || beats == 0.0)
        return lengthFrames;

    const auto len = toSeconds (lengthFrames, rate);
    const auto bpm = len > 0.0 ? round2 (60.0 * beats / len) : 0.0;

    if (bpm < minBpm)
        return toFrames (roundMs (beats / minBpm * 60.0), rate);

    if (bpm > maxBpm)
        return toFrames (roundMs (beats / maxBpm * 60.0), rate);

    return lengthFrames;
}

bool PadkitService::changeBpm (const int& slotIdx, const int& bpmX100)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    const auto bpm = juce::jlimit (minBpm, maxBpm, bpmX100 / 100.0);
    const auto stored = bpm == bpmX100 / 100.0 ? bpmX100 : toHundredths (bpm);
    const auto isShown = slotIdx == selectedSlotIdx();

    slot->setBpmX100 (stored);

    if (isShown)
        slotDetailVM->updateBpmValue (stored, true);

    if (calcBpmMode && isShown)
    {
        const auto rate = slot->getAudioFileProps().sampleRate;

        if (rate <= 0.0)
            return false;

        // Setting a BPM in the calculation mode accepts it: leaving the mode keeps it.
        const auto range = slot->getSampleRange();
        savedBpm = bpm;
        savedStartSec = toSeconds (range.getStart(), rate);
        savedEndSec = toSeconds (range.getEnd(), rate);
        snapshotValid = true;
        return true;
    }

    if (isShown)
        slotDetailVM->updateBeatValue (toHundredths (round2 (bpm / 60.0 * slot->getTimeLengthSec())), true);

    return true;
}

bool PadkitService::changeBeat (const int& beatX100, const bool& reportInvalid)
{
    ScopedErrorSender sender (*this);

    if (! hasSlotViewModels())
        return false;

    const auto slotIdx = slotVM->getSelectedIdx();
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr)
        return false;

    auto beats = beatX100 / 100.0;

    if (beats <= 0.0)
    {
        if (reportInvalid)
            sender.setCode (ErrorCode::BeatsRequired);
        else
            slotDetailVM->updateBeatValue (0, true);

        return false;
    }

    if (calcBpmMode)
    {
        // The range stays; the count is only held within what the BPM limits allow.
        const auto len = slot->getTimeLengthSec();
        const auto bpm = len > 0.0 ? round2 (60.0 * beats / len) : 0.0;

        if (bpm < minBpm)
            beats = round2 (len * 0.6666666666666666);
        else if (bpm > maxBpm)
            beats = round2 (len * 16.6665);

        slotDetailVM->updateBeatValue (toHundredths (beats), true);
        return true;
    }

    const auto& props = slot->getAudioFileProps();
    const auto rate = props.sampleRate;

    if (rate <= 0.0)
        return false;

    const auto bpm = slot->getBpmX100() / 100.0;
    auto lengthFrames = bpm > 0.0 ? toFrames (roundMs (beats / bpm * 60.0), rate) : (juce::int64) 0;

    if (toSeconds (lengthFrames, rate) < minAudioSec)
    {
        lengthFrames = minLengthFrames (rate);
        beats = round2 (toSeconds (lengthFrames, rate) * bpm / 60.0);
    }

    auto start = slot->getSampleRange().getStart();
    auto end = start + juce::jmax ((juce::int64) 0, lengthFrames);

    if (end > props.lengthInSamples)
    {
        end = props.lengthInSamples;
        start = juce::jmin (start, end);
        beats = round2 (toSeconds (end - start, rate) * bpm / 60.0);
    }

    slot->setSampleRange ({ start, end });
    const auto endSec = toSeconds (slot->getSampleRange().getEnd(), rate);

    slotDetailVM->updateRangeEnd (endSec, true);
    slotDetailVM->updateBeatValue (toHundredths (beats), true);
    slotVM->updateSlotTime (slot->getTimeLengthSec(), slotIdx, true);
    slotPadVM->updateRangeEnd (endSec, slotIdx, true);
    refreshBankTime();
    return true;
}

bool PadkitService::changeCalcBpmMode (const bool& on)
{
    if (slotVM == nullptr || slotDetailVM == nullptr)
        return false;

    const auto slotIdx = slotVM->getSelectedIdx();
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr)
        return false;

    calcBpmMode = on;

    if (slot->getActualAudioFilePath().existsAsFile())
    {
        const auto rate = slot->getAudioFileProps().sampleRate;

        if (rate <= 0.0)
            return false;

        if (on)
        {
            const auto range = slot->getSampleRange();
            savedBpm = slot->getBpmX100() / 100.0;
            savedStartSec = toSeconds (range.getStart(), rate);
            savedEndSec = toSeconds (range.getEnd(), rate);
            snapshotValid = true;
        }
        else if (snapshotValid)
        {
            // Leaving the mode undoes range edits made in it without accepting a BPM.
            const auto bpmX100 = toHundredths (savedBpm);
            const auto start = toFrames (savedStartSec, rate);
            const auto end = juce::jmax (start, toFrames (savedEndSec, rate));
            const auto beats = round2 (savedBpm / 60.0 * (savedEndSec - savedStartSec));

            slot->setBpmX100 (bpmX100);
            slot->setSampleRange ({ start, end });

            slotDetailVM->updateBpmValue (bpmX100, true);
            slotDetailVM->updateBeatValue (toHundredths (beats), true);
            slotDetailVM->updateRangeStart (savedStartSec, true);
            slotDetailVM->updateRangeEnd (savedEndSec, true);

            // The restored range is shown in the slot list, the pads and the bank time too.
            if (slotPadVM != nullptr)
            {
                slotVM->updateSlotTime (slot->getTimeLengthSec(), slotIdx, true);
                slotPadVM->updateRangeStart (toSeconds (slot->getSampleRange().getStart(), rate), slotIdx, true);
                slotPadVM->updateRangeEnd (toSeconds (slot->getSampleRange().getEnd(), rate), slotIdx, true);
                refreshBankTime();
            }

            clearCalcBpmSnapshot();
        }
    }

    slotDetailVM->updateCalcBpmMode (on, true);
    return true;
}

bool PadkitService::calcBpm (const int& beatX100)
{
    ScopedErrorSender sender (*this);

    if (! calcBpmMode || slotVM == nullptr || slotDetailVM == nullptr)
        return false;

    auto* slot = getTargetSlot (slotVM->getSelectedIdx());

    if (slot == nullptr)
        return false;

    const auto beats = beatX100 / 100.0;

    if (beats <= 0.0)
    {
        sender.setCode (ErrorCode::BeatsRequired);
        return false;
    }

    const auto len = slot->getTimeLengthSec();
    const auto bpm = len > 0.0 ? round2 (beats * 60.0 / len) : 0.0;
    const auto result = bpm < minBpm ? 4000 : toHundredths (juce::jmin (bpm, maxBpm));

    slotDetailVM->updateCalcBpm (result, true);
    return true;
}

bool PadkitService::changeSlotStartTime (const int& slotIdx, const double& seconds)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    const auto rate = slot->getAudioFileProps().sampleRate;

    if (rate <= 0.0)
        return false;

    const auto s = toFrames (seconds, rate);

    if (s < 0)
        return false;

    const auto e = slot->getSampleRange().getEnd();
    const auto m = minLengthFrames (rate);
    auto newStart = (e - s < m || e <= s) ? e - m : s;
    const auto isShown = slotIdx == selectedSlotIdx();

    if (isShown)
        newStart = e - limitLengthForBeats (e - newStart, rate);

    slot->setSampleRange ({ newStart, juce::jmax (newStart, e) });
    return pushRangeEdit (*slot, slotIdx, true, false);
}

bool PadkitService::changeSlotEndTime (const int& slotIdx, const double& seconds)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    const auto& props = slot->getAudioFileProps();
    const auto rate = props.sampleRate;

    if (rate <= 0.0)
        return false;

    const auto e = toFrames (seconds, rate);

    if (e > props.lengthInSamples)
        return false;

    const auto s = slot->getSampleRange().getStart();
    const auto m = minLengthFrames (rate);
    auto newEnd = (e - s <= 0 || e - s < m) ? s + m : e;

    if (slotIdx == selectedSlotIdx())
        newEnd = s + limitLengthForBeats (newEnd - s, rate);

    slot->setSampleRange ({ s, juce::jmax (s, newEnd) });
    return pushRangeEdit (*slot, slotIdx, false, true);
}

bool PadkitService::changeSlotTimeRange (const int& slotIdx, const double& startSeconds, const double& endSeconds)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    const auto& props = slot->getAudioFileProps();
    const auto rate = props.sampleRate;

    if (rate <= 0.0)
        return false;

    auto startSec = startSeconds;
    auto endSec = juce::jmax (startSeconds, endSeconds);

    if (toFrames (startSec, rate) < 0 || toFrames (endSec, rate) > props.lengthInSamples)
        return false;

    if (endSec - startSec < minAudioSec)
    {
        if (toFrames (endSec + minAudioSec, rate) > props.lengthInSamples)
            startSec = endSec - minAudioSec;
        else
            endSec = startSec + minAudioSec;
    }

    const auto s = toFrames (startSec, rate);
    auto e = toFrames (endSec, rate);

    if (slotIdx == selectedSlotIdx())
        e = s + juce::jmax ((juce::int64) 0, limitLengthForBeats (e - s, rate));

    slot->setSampleRange ({ s, e });
    return pushRangeEdit (*slot, slotIdx, true, true);
}

bool PadkitService::pushRangeEdit (PdkSlot& slot, int slotIdx, bool startChanged, bool endChanged)
{
    const auto rate = slot.getAudioFileProps().sampleRate;
    const auto range = slot.getSampleRange();
    const auto startSec = toSeconds (range.getStart(), rate);
    const auto endSec = toSeconds (range.getEnd(), rate);

    // The detail editor shows the selected slot only.
    if (slotIdx == selectedSlotIdx())
    {
        if (startChanged)
            slotDetailVM->updateRangeStart (startSec, true);

        if (endChanged)
            slotDetailVM->updateRangeEnd (endSec, true);

        if (! calcBpmMode)
            slotDetailVM->updateBeatValue (toHundredths (round2 (slot.getBpmX100() / 100.0 / 60.0 * slot.getTimeLengthSec())), true);
    }

    slotVM->updateSlotTime (slot.getTimeLengthSec(), slotIdx, true);

    if (startChanged)
        slotPadVM->updateRangeStart (startSec, slotIdx, true);

    if (endChanged)
        slotPadVM->updateRangeEnd (endSec, slotIdx, true);

    refreshBankTime();
    return true;
}

bool PadkitService::changeGainDb (const int& slotIdx, const float& gainDb)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || slotVM == nullptr || slotPadVM == nullptr || slotDetailVM == nullptr)
        return false;

    // Not-a-number ends at the top of the range, as a comparison chain would leave it.
    auto value = std::isnan (gainDb) ? maxGainDb : juce::jmin (gainDb, maxGainDb);
    value = juce::jmax (value, minGainDb);

    slot->setGainDb (value);
    slotPadVM->updateGain (value, slotIdx, true);

    if (slotIdx == slotVM->getSelectedIdx())
        slotDetailVM->updateGain (value, true);

    return true;
}

bool PadkitService::changeLoopMode (const int& slotIdx, const bool& loop)
{
    if (slotIdx != 2 && slotIdx != 3)
        return false;

    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || slotVM == nullptr || slotPadVM == nullptr || slotDetailVM == nullptr)
        return false;

    slot->setLoop (loop);
    slotVM->updateLoopMode (loop, slotIdx, true);
    slotPadVM->updateLoopMode (loop, slotIdx, true);

    if (slotIdx == slotVM->getSelectedIdx())
        slotDetailVM->updateLoopMode (loop, true);

    return true;
}

//==============================================================================
// Long operations, run on the command thread

bool PadkitService::reportDataSetResult (const juce::Result& result, ScopedErrorSender& sender)
{
    if (result.wasOk())
        return true;

    sender.setCode (MessageResolver::errorCodeForDataSetFailure (result.getErrorMessage()));
    return false;
}

void PadkitService::postUpdateViewModels (bool withCollection)
{
    juce::WeakReference<PadkitService> weakThis (this);
    juce::MessageManager::callAsync ([weakThis, withCollection]
                                     {
        if (auto* self = weakThis.get())
            self->updateViewModels (withCollection); });
}

bool PadkitService::backupDataSet (const juce::File& zipFile, juce::ThreadWithProgressWindow* window)
{
    ScopedErrorSender sender (*this);
    return dataSet != nullptr && reportDataSetResult (dataSet->saveToProjectPackage (zipFile, window), sender);
}

bool PadkitService::restoreDataSet (const juce::File& zipFile, juce::ThreadWithProgressWindow* window)
{
    ScopedErrorSender sender (*this);

    if (dataSet == nullptr || ! reportDataSetResult (dataSet->restoreFromProjectPackage (zipFile, window), sender))
        return false;

    postUpdateViewModels (true);
    return true;
}

bool PadkitService::importBanks (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window)
{
    padkit::dataset::WindowTaskProgress progress (window);
    return importBanks (driveRoot, progress);
}

bool PadkitService::importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress)
{
    ScopedErrorSender sender (*this);

    if (dataSet == nullptr || ! reportDataSetResult (dataSet->ImportFromDevice (driveRoot, progress), sender))
        return false;

    postUpdateViewModels (false);
    return true;
}

bool PadkitService::showExportDialog()
{
    padkit::ui::DialogHelper::showExportDialog (*this);
    return true;
}

bool PadkitService::exportBanks (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window)
{
    padkit::dataset::WindowTaskProgress progress (window);
    return exportBanks (driveRoot, progress);
}

bool PadkitService::exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress)
{
    ScopedErrorSender sender (*this);

    if (dataSet == nullptr || model == nullptr)
        return false;

    for (auto* bank : model->getBankList())
    {
        if (getBankTimeSec (bank) > maxBankTimeSec)
        {
            sender.setCode (ErrorCode::BankTooLong);
            return false;
        }
    }

    return reportDataSetResult (dataSet->exportToDevice (driveRoot, progress), sender);
}
} // namespace padkit::service
