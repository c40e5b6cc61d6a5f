/*
 * Keeps a cached SlotPadInfoData for each slot of the bank and pushes changes to registered
 * SlotPadObserver views. Incoming slot data arrives through the update methods, which rewrite the
 * cache and, when notify is set, tell every observer about only the changed field. Pad edits from
 * the views go the other way, as commands run at once against the mediator. Observers must be
 * added and removed on the message thread.
 */
#include "padkit/slot/SlotPadViewModel.h"

#include "common/ThreadRules.h"
#include "padkit/slot/AssignAudioCmd.h"
#include "padkit/slot/AssignAudioFilesCmd.h"
#include "padkit/slot/ChangeGainDbCmd.h"

namespace padkit::slot
{
namespace
{
    // Each update method checks the index with this before it touches pads, so a bad index is
    // dropped silently.
    bool isPadIndex (int idx) { return padkit::dataset::DeviceLimits::isSlotIndex (idx); }
} // namespace

SlotPadViewModel::SlotPadViewModel (padkit::service::IPadkitDataMediator& mediatorIn)
    : mediator (mediatorIn)
{
}

// Converts the slot's sample range from frames to seconds. For example, frames 44100 to 88200 at
// 44100 Hz give 1.0 to 2.0 s.
SlotPadInfoData SlotPadViewModel::makeInfo (const padkit::dataset::PdkSlot& slot)
{
    SlotPadInfoData info;
    info.audioFile = slot.getActualAudioFilePath();

    const auto rate = slot.getAudioFileProps().sampleRate;

    // A rate of zero or less would divide by zero, so the range then stays as SlotPadInfoData
    // default-constructs it.
    if (rate > 0.0)
    {
        const auto range = slot.getSampleRange();
        info.rangeStartSec = (double) range.getStart() / rate;
        // The end is clamped to no earlier than the start. With start 2.0 s and end 1.5 s, the end
        // becomes 2.0 s.
        info.rangeEndSec = juce::jmax (info.rangeStartSec, (double) range.getEnd() / rate);
    }

    info.loop = slot.isLoop();
    info.gainDb = slot.getGainDb();
    return info;
}

void SlotPadViewModel::notifyAll()
{
    // Sends every cached pad to every observer, index by index.
    for (int i = 0; i < padkit::dataset::DeviceLimits::numSlotsPerBank; ++i)
        observers.call ([&] (SlotPadObserver& o)
                        { o.onSlotChanged (i, pads[(size_t) i]); });
}

void SlotPadViewModel::addObserver (SlotPadObserver* observer)
{
    // Observers are views; they are registered, told and removed on the message thread.
    ZENTO_ASSERT_MESSAGE_THREAD;

    // A null observer is ignored rather than stored.
    if (observer == nullptr)
        return;

    observers.add (observer);

    // Sends the whole cache straight away, so a newly added view matches the current state without
    // waiting for the next change.
    for (int i = 0; i < padkit::dataset::DeviceLimits::numSlotsPerBank; ++i)
        observer->onSlotChanged (i, pads[(size_t) i]);
}

void SlotPadViewModel::removeObserver (SlotPadObserver* observer)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    observers.remove (observer);
}

// Each invoke builds a temporary command on the mediator and executes it at once; nothing is
// queued or kept.
void SlotPadViewModel::invokeAssignAudioCmd (const int& slotIdx, const juce::File& file) { AssignAudioCmd (mediator, slotIdx, file).execute(); }
void SlotPadViewModel::invokeAssignAudioFilesCmd (const int& slotIdx, const juce::StringArray& paths) { AssignAudioFilesCmd (mediator, slotIdx, paths).execute(); }
void SlotPadViewModel::invokeChangeGainDbCmd (const int& slotIdx, const float& gainDb) { ChangeGainDbCmd (mediator, slotIdx, gainDb).execute(); }
void SlotPadViewModel::invokeBeginEditGesture() { mediator.beginEditGesture(); }
void SlotPadViewModel::invokeEndEditGesture() { mediator.endEditGesture(); }

void SlotPadViewModel::updateSlotList (const padkit::dataset::PdkSlotList& list, bool notify)
{
    for (int i = 0; i < padkit::dataset::DeviceLimits::numSlotsPerBank; ++i)
    {
        // Row i of the list fills pad i. A list with fewer entries than the bank ends the update
        // at the first missing one.
        auto* slot = i < list.size() ? list.getUnchecked (i) : nullptr;

        if (slot == nullptr)
            return;

        pads[(size_t) i] = makeInfo (*slot);
    }

    if (notify)
        notifyAll();
}

void SlotPadViewModel::updateSlot (const padkit::dataset::PdkSlot& slot, const int& idx, bool notify)
{
    if (! isPadIndex (idx))
        return;

    // Stores the new info and keeps a reference to the stored copy, so observers receive the
    // cached value.
    const auto& info = pads[(size_t) idx] = makeInfo (slot);

    if (notify)
        observers.call ([&] (SlotPadObserver& o)
                        { o.onSlotChanged (idx, info); });
}

void SlotPadViewModel::updateRangeStart (const double& seconds, const int& idx, bool notify)
{
    if (! isPadIndex (idx))
        return;

    auto& pad = pads[(size_t) idx];
    pad.rangeStartSec = seconds;
    // Pushes the end forward when the new start passes it. With the end at 2.0 s, a start of 3.0 s
    // moves the end to 3.0 s.
    pad.rangeEndSec = juce::jmax (pad.rangeEndSec, seconds);

    if (notify)
        observers.call ([&] (SlotPadObserver& o)
                        { o.onSlotStartTimeChanged (idx, seconds); });
}

void SlotPadViewModel::updateRangeEnd (const double& seconds, const int& idx, bool notify)
{
    if (! isPadIndex (idx))
        return;

    auto& pad = pads[(size_t) idx];
    pad.rangeEndSec = seconds;
    // Pulls the start back so it never lies after the new end.
    pad.rangeStartSec = juce::jmin (pad.rangeStartSec, seconds);

    if (notify)
        observers.call ([&] (SlotPadObserver& o)
                        { o.onSlotEndTimeChanged (idx, seconds); });
}

void SlotPadViewModel::updateLoopMode (const bool& loop, const int& idx, bool notify)
{
    if (! isPadIndex (idx))
        return;

    pads[(size_t) idx].loop = loop;

    if (notify)
        observers.call ([&] (SlotPadObserver& o)
                        { o.onSlotLoopChanged (idx, loop); });
}

void SlotPadViewModel::updateGain (const float& gainDb, const int& idx, bool notify)
{
    if (! isPadIndex (idx))
        return;

    pads[(size_t) idx].gainDb = gainDb;

    if (notify)
        observers.call ([&] (SlotPadObserver& o)
                        { o.onGainChanged (idx, gainDb); });
}
} // namespace padkit::slot
