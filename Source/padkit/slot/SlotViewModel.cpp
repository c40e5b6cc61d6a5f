/*
 * Keeps a copy of each slot row of the selected bank and the selected index, and reports changes
 * to registered SlotObserver views. The update methods receive slot data, rebuild or patch the
 * cached row, and call the matching observer callback only when notify is true. The invoke methods
 * each build one mediator command and execute it at once, without touching the cached rows, so a
 * view sees the result of a command only when an update method is called afterwards. A new
 * observer gets the whole list as soon as it is added.
 */
#include "padkit/slot/SlotViewModel.h"

#include "common/ThreadRules.h"
#include "padkit/slot/AssignAudioCmd.h"
#include "padkit/slot/AssignAudioFilesCmd.h"
#include "padkit/slot/ChangeSlotNameCmd.h"
#include "padkit/slot/CopySlotCmd.h"
#include "padkit/slot/CutSlotCmd.h"
#include "padkit/slot/DeleteSlotCmd.h"
#include "padkit/slot/PasteSlotCmd.h"
#include "padkit/slot/SelectSlotCmd.h"
#include "padkit/slot/SwapSlotCmd.h"

namespace padkit::slot
{
namespace
{
    bool isSlotIndex (int idx) { return padkit::dataset::DeviceLimits::isSlotIndex (idx); }
} // namespace

SlotViewModel::SlotViewModel (padkit::service::IPadkitDataMediator& mediatorIn)
    : mediator (mediatorIn)
{
}

// hasAudio is true when the slot's actual audio file is not a default File; the time is the range
// length over the sample rate, e.g. 88200 samples at 44100 Hz give 2.0 s, and a rate of 0 gives 0
// instead of dividing by zero.
SlotRowInfoData SlotViewModel::makeRow (const padkit::dataset::PdkSlot& slot)
{
    const auto rate = slot.getAudioFileProps().sampleRate;
    const auto range = slot.getSampleRange();

    return { slot.getActualAudioFilePath() != juce::File(),
             slot.getSlotName(),
             rate > 0.0 ? (double) range.getLength() / rate : 0.0,
             slot.isLoop() };
}

std::unique_ptr<SlotListInfoData> SlotViewModel::makeInfo() const
{
    // A new snapshot for every call, so each observer receives its own copy and may keep it.
    auto info = std::make_unique<SlotListInfoData>();
    info->selectedIdx = selectedIdx;
    info->slots = rows;
    return info;
}

void SlotViewModel::addObserver (SlotObserver* observer)
{
    // Observers are views; they are registered, told and removed on the message thread.
    ZENTO_ASSERT_MESSAGE_THREAD;

    // A null observer is ignored; any other is added and told the current state at once, so a view
    // added late starts in step with the model.
    if (observer == nullptr)
        return;

    observers.add (observer);
    observer->onSlotLoaded (makeInfo());
}

void SlotViewModel::removeObserver (SlotObserver* observer)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    observers.remove (observer);
}

void SlotViewModel::invokeAssignAudioCmd (const int& slotIdx, const juce::File& file) { AssignAudioCmd (mediator, slotIdx, file).execute(); }
void SlotViewModel::invokeAssignAudioFilesCmd (const int& slotIdx, const juce::StringArray& paths) { AssignAudioFilesCmd (mediator, slotIdx, paths).execute(); }
void SlotViewModel::invokeSelectSlotCmd (const int& slotIdx) { SelectSlotCmd (mediator, slotIdx).execute(); }
void SlotViewModel::invokeSwapSlotCmd (const int& fromIdx, const int& toIdx) { SwapSlotCmd (mediator, fromIdx, toIdx).execute(); }
void SlotViewModel::invokeDeleteSlotCmd (const int& slotIdx) { DeleteSlotCmd (mediator, slotIdx).execute(); }
void SlotViewModel::invokeCutSlotCmd (const int& slotIdx) { CutSlotCmd (mediator, slotIdx).execute(); }
void SlotViewModel::invokeCopySlotCmd (const int& slotIdx) { CopySlotCmd (mediator, slotIdx).execute(); }
void SlotViewModel::invokePasteCmd (const int& slotIdx) { PasteSlotCmd (mediator, slotIdx).execute(); }
void SlotViewModel::invokeChangeSlotNameCmd (const int& slotIdx, const juce::String& name) { ChangeSlotNameCmd (mediator, slotIdx, name).execute(); }

void SlotViewModel::updateSlotList (const padkit::dataset::PdkSlotList& list, bool notify)
{
    // Copies the first numSlotsPerBank entries of the list into rows.
    for (int i = 0; i < padkit::dataset::DeviceLimits::numSlotsPerBank; ++i)
    {
        auto* slot = i < list.size() ? list.getUnchecked (i) : nullptr;

        // A list shorter than a bank, or a null entry, returns here: later rows keep their old
        // values and no observer is told, even with notify set.
        if (slot == nullptr)
            return;

        rows[(size_t) i] = makeRow (*slot);
    }

    // Observers get the whole list again rather than one callback per row.
    if (notify)
        observers.call ([this] (SlotObserver& o)
                        { o.onSlotLoaded (makeInfo()); });
}

void SlotViewModel::updateSlot (const padkit::dataset::PdkSlot& slot, const int& idx, bool notify)
{
    // An index outside the bank is ignored, with no notification.
    if (! isSlotIndex (idx))
        return;

    // The observers are handed the values of the row just stored.
    const auto& row = rows[(size_t) idx] = makeRow (slot);

    // The lambdas capture by reference, which holds because the observers are called before the
    // method returns.
    if (notify)
        observers.call ([&] (SlotObserver& o)
                        { o.onSlotChanged (idx, row.hasAudio, row.name, row.timeSec, row.loop); });
}

void SlotViewModel::updateSlotName (const juce::String& name, const int& idx, bool notify)
{
    if (! isSlotIndex (idx))
        return;

    rows[(size_t) idx].name = name;

    if (notify)
        observers.call ([&] (SlotObserver& o)
                        { o.onSlotNameChanged (idx, name); });
}

void SlotViewModel::updateSlotTime (const double& seconds, const int& idx, bool notify)
{
    if (! isSlotIndex (idx))
        return;

    rows[(size_t) idx].timeSec = seconds;

    if (notify)
        observers.call ([&] (SlotObserver& o)
                        { o.onSlotTimeChanged (idx, seconds); });
}

void SlotViewModel::updateLoopMode (const bool& loop, const int& idx, bool notify)
{
    if (! isSlotIndex (idx))
        return;

    rows[(size_t) idx].loop = loop;

    if (notify)
        observers.call ([&] (SlotObserver& o)
                        { o.onSlotLoopChanged (idx, loop); });
}

// Selection also ignores indices outside the bank, so selectedIdx always names a valid slot.
void SlotViewModel::updateSelectedIdx (const int& idx, bool notify)
{
    if (! isSlotIndex (idx))
        return;

    selectedIdx = idx;

    if (notify)
        observers.call ([&] (SlotObserver& o)
                        { o.onSlotSelected (idx); });
}
} // namespace padkit::slot
