/*
 * Holds the detail state of the selected slot for the editor. The update methods copy values from
 * the slot data into info and, when notify is set, pass them to every registered observer. The
 * invoke methods turn the editor's requests into command objects that run against the mediator. A
 * tempo estimate runs on a BpmEstimateThread, and each request or superseding change bumps
 * estimateGeneration and cancels the running thread. The result comes back on the message thread
 * into deliverBpmEstimate, which drops any result whose generation no longer matches.
 */
#include "padkit/slot_detail/SlotDetailViewModel.h"

#include "common/ThreadRules.h"
#include "common/analysis/SilenceTrimmer.h"
#include "common/analysis/TempoEstimator.h"
#include "padkit/slot_detail/CalcBpmCmd.h"
#include "padkit/slot_detail/ChangeBeatCmd.h"
#include "padkit/slot_detail/ChangeBpmCmd.h"
#include "padkit/slot_detail/ChangeCalcBpmModeCmd.h"
#include "padkit/slot_detail/ChangeEndTimeCmd.h"
#include "padkit/slot_detail/ChangeGainDbCmd.h"
#include "padkit/slot_detail/ChangeLoopModeCmd.h"
#include "padkit/slot_detail/ChangeSlotTimeRangeCmd.h"
#include "padkit/slot_detail/ChangeStartTimeCmd.h"
#include "padkit/slot_detail/NormalizeGainCmd.h"
#include "padkit/slot_detail/TrimSilenceCmd.h"

namespace padkit::slot_detail
{
/** One tempo estimate off the message thread; its result is posted back
    with the generation it was started in, so a superseded one is dropped. */
class SlotDetailViewModel::BpmEstimateThread final : public juce::Thread
{
public:
    // The file and range are copied in, so the worker reads only its own members. The owner is
    // reached only through the weak reference, inside the call posted to the message thread.
    BpmEstimateThread (SlotDetailViewModel& ownerIn, int generationIn, int slotIdxIn, juce::File fileIn, juce::Range<double> secondsIn)
        : juce::Thread ("BPM estimate")
        , owner (&ownerIn)
        , generation (generationIn)
        , slotIdx (slotIdxIn)
        , file (std::move (fileIn))
        , seconds (secondsIn)
    {
    }

    // stopThread(-1) waits with no timeout, so destroying this object blocks until run returns.
    // Setting the cancelled flag first, which is handed to the estimator, gives it the chance to
    // return early.
    ~BpmEstimateThread() override
    {
        cancel();
        stopThread (-1);
    }

    // Sets both the flag passed to the estimator and the thread's own exit signal. The message
    // thread can call this while run is in progress because the flag is atomic.
    void cancel() noexcept
    {
        cancelled = true;
        signalThreadShouldExit();
    }

    // A run cancelled before it posts sends nothing. One cancelled after the check still posts,
    // and deliverBpmEstimate then drops it because its generation is stale.
    void run() override
    {
        const auto bpm = common::analysis::TempoEstimator::estimate (file, seconds, &cancelled);

        if (cancelled)
            return;

        // Everything is captured by value because this thread object may be destroyed before the
        // posted call runs. The weak reference reads null if the view model is gone by then.
        juce::MessageManager::callAsync ([target = owner, g = generation, s = slotIdx, bpm]
                                         {
                                             if (auto* vm = target.get())
                                                 vm->deliverBpmEstimate (g, s, bpm); });
    }

private:
    const juce::WeakReference<SlotDetailViewModel> owner;
    const int generation, slotIdx;
    const juce::File file;
    const juce::Range<double> seconds;
    // Atomic because the message thread writes it through cancel while run and the estimator read
    // it.
    std::atomic<bool> cancelled{ false };
};

SlotDetailViewModel::SlotDetailViewModel (padkit::service::IPadkitDataMediator& mediatorIn)
    : mediator (mediatorIn)
{
}

SlotDetailViewModel::~SlotDetailViewModel()
{
    // The thread is destroyed here, in the body, so it is cancelled and joined while the weak
    // reference still works. A result it has already posted finds that reference null once
    // destruction completes.
    estimate.reset();
}

void SlotDetailViewModel::addObserver (SlotDetailObserver* observer)
{
    // Observers are views; they are registered, told and removed on the message thread.
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (observer == nullptr)
        return;

    observers.add (observer);
    // The new observer gets the current state at once, with audioChanged false, rather than
    // waiting for the next update.
    observer->onSlotDetailChanged (info, false);
}

void SlotDetailViewModel::removeObserver (SlotDetailObserver* observer)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    observers.remove (observer);
}

// Each invoke method builds a one-off command on the mediator and runs it at once. None of them
// touches info, which changes only through the update methods below.
void SlotDetailViewModel::invokeChangeBpmCmd (const int& bpmX100) { ChangeBpmCmd (mediator, bpmX100).execute(); }
void SlotDetailViewModel::invokeChangeBeatCmd (const int& beatX100) { ChangeBeatCmd (mediator, beatX100, false).execute(); }
// Half and double pass the computed beats with the command's third argument true, where a plain
// change passes false. Integer division means an odd value such as 401 halves to 200.
void SlotDetailViewModel::invokeHalfBeatCmd (const int& beatX100) { ChangeBeatCmd (mediator, beatX100 / 2, true).execute(); }
void SlotDetailViewModel::invokeDoubleBeatCmd (const int& beatX100) { ChangeBeatCmd (mediator, beatX100 * 2, true).execute(); }
void SlotDetailViewModel::invokeChangeStartTimeCmd (const double& seconds) { ChangeStartTimeCmd (mediator, seconds).execute(); }
void SlotDetailViewModel::invokeChangeEndTimeCmd (const double& seconds) { ChangeEndTimeCmd (mediator, seconds).execute(); }
void SlotDetailViewModel::invokeChangeSlotTimeRangeCmd (const double& startSeconds, const double& endSeconds) { ChangeSlotTimeRangeCmd (mediator, startSeconds, endSeconds).execute(); }
void SlotDetailViewModel::invokeChangeGainDbCmd (const float& gainDb) { ChangeGainDbCmd (mediator, gainDb).execute(); }
void SlotDetailViewModel::invokeChangeLoopModeCmd (const bool& loop) { ChangeLoopModeCmd (mediator, loop).execute(); }
void SlotDetailViewModel::invokeChangeCalcBpmModeCmd (const bool& on) { ChangeCalcBpmModeCmd (mediator, on).execute(); }
void SlotDetailViewModel::invokeCalcBpmCmd (const int& beatX100) { CalcBpmCmd (mediator, beatX100).execute(); }
// Trim and normalize act on info.slotIdx, the slot last filled in, not on a value from the caller.
// Trim uses the trimmer's default threshold.
void SlotDetailViewModel::invokeTrimSilenceCmd() { TrimSilenceCmd (mediator, info.slotIdx, common::analysis::SilenceTrimmer::defaultThresholdDb).execute(); }
void SlotDetailViewModel::invokeNormalizeGainCmd() { NormalizeGainCmd (mediator, info.slotIdx).execute(); }

void SlotDetailViewModel::requestBpmEstimate()
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    // Supersedes first so a late result from the previous thread is dropped. Clearing
    // estimateDelivered then makes isEstimatingBpm read true once the new thread exists.
    supersedeBpmEstimate();
    estimateDelivered = false;

    // With no file or an empty range there is nothing to estimate. Observers get an empty result
    // at once under the fresh generation, and estimate is reset so isEstimatingBpm reads false.
    if (info.audioFile == juce::File() || info.rangeEndSec <= info.rangeStartSec)
    {
        estimate.reset();
        deliverBpmEstimate (estimateGeneration, info.slotIdx, std::nullopt);
        return;
    }

    // The previous thread was told to stop; deleting it waits the moment it takes to notice.
    estimate = std::make_unique<BpmEstimateThread> (*this, estimateGeneration, info.slotIdx, info.audioFile, juce::Range<double> (info.rangeStartSec, info.rangeEndSec));
    // Started only after the assignment, so the old, cancelled thread has already been destroyed
    // and joined.
    estimate->startThread();
}

void SlotDetailViewModel::supersedeBpmEstimate()
{
    // Bumping the generation makes any result already posted, or still being computed, fail the
    // check in deliverBpmEstimate. The thread is only cancelled here, not destroyed; the next
    // request or the destructor joins it.
    ++estimateGeneration;
    estimateDelivered = true;

    if (estimate != nullptr)
        estimate->cancel();
}

void SlotDetailViewModel::deliverBpmEstimate (int generation, int slotIdx, std::optional<double> bpm)
{
    // Runs on the message thread, either from the posted call or directly from requestBpmEstimate.
    // For example, a request tagged 3 followed by a switch to another slot (generation 4) is
    // dropped here.
    if (generation != estimateGeneration)
        return;

    estimateDelivered = true;
    // slotIdx is the one captured at request time. An empty bpm tells observers that no estimate
    // could be made.
    observers.call ([&] (SlotDetailObserver& o)
                    { o.onSlotBpmEstimated (slotIdx, bpm); });
}

void SlotDetailViewModel::invokeBeginEditGesture() { mediator.beginEditGesture(); }
void SlotDetailViewModel::invokeEndEditGesture() { mediator.endEditGesture(); }

// Sample positions become seconds through the file's sample rate. For example, at 44100 Hz the
// range 22050..88200 gives 0.5..2.0 s, and the end is clamped up to the start so the range is
// never negative.
void SlotDetailViewModel::fillFrom (int idx, const padkit::dataset::PdkSlot& slot)
{
    info.slotIdx = idx;
    info.audioFile = slot.getActualAudioFilePath();

    const auto& props = slot.getAudioFileProps();

    if (props.sampleRate > 0.0)
    {
        const auto range = slot.getSampleRange();
        info.lengthSec = (double) props.lengthInSamples / props.sampleRate;
        info.rangeStartSec = (double) range.getStart() / props.sampleRate;
        info.rangeEndSec = juce::jmax (info.rangeStartSec, (double) range.getEnd() / props.sampleRate);
    }
    else
    {
        // Without a positive sample rate every time is zero, which requestBpmEstimate treats as
        // nothing to estimate.
        info.lengthSec = info.rangeStartSec = info.rangeEndSec = 0.0;
    }

    info.loop = slot.isLoop();
    info.gainDb = slot.getGainDb();
    info.beats = (double) slot.getBeatLength();
    // The slot stores BPM times 100, so 12050 becomes 120.5.
    info.bpm = slot.getBpmX100() / 100.0;
    // Calculation mode is reset on every fill, including a refill of the same slot.
    info.calcBpmMode = false;
}

// Only a different slot or new audio supersedes the estimate. Other edits of the same slot leave a
// running estimate valid.
void SlotDetailViewModel::updateSlotDetail (const int& idx, const padkit::dataset::PdkSlot& slot, bool audioChanged, bool notify)
{
    // An estimate of what was shown before is no longer wanted.
    if (idx != info.slotIdx || audioChanged)
        supersedeBpmEstimate();

    fillFrom (idx, slot);

    if (notify)
        observers.call ([&] (SlotDetailObserver& o)
                        { o.onSlotDetailChanged (info, audioChanged); });
}

// Supersedes only on a slot change, never for audio. Observers are told through
// onSlotDetailChangedFromSource instead of onSlotDetailChanged.
void SlotDetailViewModel::updateSlotDetailFromSource (const int& idx, const padkit::dataset::PdkSlot& slot, bool notify)
{
    if (idx != info.slotIdx)
        supersedeBpmEstimate();

    fillFrom (idx, slot);

    if (notify)
        observers.call ([&] (SlotDetailObserver& o)
                        { o.onSlotDetailChangedFromSource (info); });
}

void SlotDetailViewModel::updateRangeStart (const double& seconds, bool notify)
{
    // Keeps start <= end by pushing the end up. For example, range 1.0..2.0 with start 2.5 becomes
    // 2.5..2.5, yet observers hear only of the new start.
    info.rangeStartSec = seconds;
    info.rangeEndSec = juce::jmax (info.rangeEndSec, seconds);

    if (notify)
        observers.call ([&] (SlotDetailObserver& o)
                        { o.onSlotStartTimeChanged (seconds); });
}

void SlotDetailViewModel::updateRangeEnd (const double& seconds, bool notify)
{
    // Mirrors updateRangeStart: range 1.0..2.0 with end 0.5 becomes 0.5..0.5, and observers hear
    // only of the end.
    info.rangeEndSec = seconds;
    info.rangeStartSec = juce::jmin (info.rangeStartSec, seconds);

    if (notify)
        observers.call ([&] (SlotDetailObserver& o)
                        { o.onSlotEndTimeChanged (seconds); });
}

void SlotDetailViewModel::updateLoopMode (const bool& loop, bool notify)
{
    info.loop = loop;

    if (notify)
        observers.call ([&] (SlotDetailObserver& o)
                        { o.onSlotLoopChanged (loop); });
}

void SlotDetailViewModel::updateGain (const float& gainDb, bool notify)
{
    info.gainDb = gainDb;

    if (notify)
        observers.call ([&] (SlotDetailObserver& o)
                        { o.onSlotGainChanged (gainDb); });
}

void SlotDetailViewModel::updateBeatValue (const int& beatX100, bool notify)
{
    // 400 becomes 4.0 beats. The lambda reads info after this store, so observers see the new
    // value.
    info.beats = beatX100 / 100.0;

    if (notify)
        observers.call ([this] (SlotDetailObserver& o)
                        { o.onSlotBeatChanged (info.beats); });
}

void SlotDetailViewModel::updateBpmValue (const int& bpmX100, bool notify)
{
    info.bpm = bpmX100 / 100.0;

    if (notify)
        observers.call ([this] (SlotDetailObserver& o)
                        { o.onSlotBpmChanged (info.bpm); });
}

void SlotDetailViewModel::updateCalcBpmMode (const bool& on, bool)
{
    // Kept for the record only; the editor learns the mode from its own action.
    info.calcBpmMode = on;
}

// The calculated BPM goes straight to observers and is not stored in info; 12000 arrives as 120.0.
void SlotDetailViewModel::updateCalcBpm (const int& bpmX100, bool notify)
{
    if (notify)
        observers.call ([&] (SlotDetailObserver& o)
                        { o.onSlotBpmCalculated (bpmX100 / 100.0); });
}
} // namespace padkit::slot_detail
