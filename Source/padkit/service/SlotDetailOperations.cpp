/*
 * Applies the slot detail edits: BPM, beat count, sample range, gain, loop mode, silence trimming
 * and normalizing. Each edit clamps its input to the device limits, stores it on the slot and
 * pushes only the changed values into the slot list, the pads and, for the selected slot, the
 * detail editor. The calculation mode keeps a snapshot of BPM and range: it is taken on entry,
 * renewed when a BPM is set, and restored on leaving unless it has been cleared.
 */
#include "padkit/service/SlotDetailOperations.h"

#include "common/analysis/PeakLevel.h"
#include "common/analysis/SilenceTrimmer.h"
#include "padkit/service/IServiceUserInterface.h"
#include "padkit/service/ScopedErrorSender.h"
#include "padkit/service/TimingMath.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"

#include <cmath>

namespace padkit::service
{
using padkit::dataset::DeviceLimits;
using padkit::dataset::PdkSlot;

// The overloads without an index act on the slot selected in the slot view model, and fail without
// one.
bool SlotDetailOperations::changeBpm (const int& bpmX100) { return slotVM != nullptr && changeBpm (slotVM->getSelectedIdx(), bpmX100); }
bool SlotDetailOperations::changeSlotStartTime (const double& seconds) { return slotVM != nullptr && changeSlotStartTime (slotVM->getSelectedIdx(), seconds); }
bool SlotDetailOperations::changeSlotEndTime (const double& seconds) { return slotVM != nullptr && changeSlotEndTime (slotVM->getSelectedIdx(), seconds); }
bool SlotDetailOperations::changeSlotTimeRange (const double& startSeconds, const double& endSeconds) { return slotVM != nullptr && changeSlotTimeRange (slotVM->getSelectedIdx(), startSeconds, endSeconds); }
bool SlotDetailOperations::changeGainDb (const float& gainDb) { return slotVM != nullptr && changeGainDb (slotVM->getSelectedIdx(), gainDb); }
bool SlotDetailOperations::changeLoopMode (const bool& loop) { return slotVM != nullptr && changeLoopMode (slotVM->getSelectedIdx(), loop); }

juce::int64 SlotDetailOperations::limitLengthForBeats (juce::int64 lengthFrames, double rate) const
{
    // Precondition: slotDetailVM is read unchecked; callers only reach this for the selected slot,
    // after checking the view models.
    const auto beats = slotDetailVM->getBeatValue();

    // The length is held to the BPM window only in the calculation mode and with a beat count
    // entered; otherwise it passes unchanged.
    if (! calcBpmMode || beats == 0.0)
        return lengthFrames;

    return TimingMath::limitLengthToBpmWindow (lengthFrames, rate, beats);
}

bool SlotDetailOperations::changeBpm (const int& slotIdx, const int& bpmX100)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    // BPM travels in hundredths, so 12050 is 120.5 BPM; the value is clamped before it is stored.
    const auto stored = TimingMath::limitBpmX100 (bpmX100);
    const auto bpm = stored / 100.0;
    // Only the selected slot appears in the detail editor, so every detail push below depends on
    // this.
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
        savedStartSec = TimingMath::toSeconds (range.getStart(), rate);
        savedEndSec = TimingMath::toSeconds (range.getEnd(), rate);
        snapshotValid = true;
        return true;
    }

    // Outside the calculation mode the beat count follows from the new BPM and the slot's current
    // length.
    if (isShown)
        slotDetailVM->updateBeatValue (TimingMath::toHundredths (TimingMath::beatsForLength (bpm, slot->getTimeLengthSec())), true);

    return true;
}

bool SlotDetailOperations::changeBeat (const int& beatX100, const bool& reportInvalid)
{
    ScopedErrorSender sender (*this);

    if (! hasSlotViewModels())
        return false;

    // Beats can be set only on the selected slot.
    const auto slotIdx = slotVM->getSelectedIdx();
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr)
        return false;

    auto beats = beatX100 / 100.0;

    // A count of zero or less is refused: reported as an error, or, when the caller asks for no
    // report, shown as 0 silently.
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
        beats = TimingMath::limitBeatsToBpmWindow (beats, slot->getTimeLengthSec());
        slotDetailVM->updateBeatValue (TimingMath::toHundredths (beats), true);
        return true;
    }

    const auto& props = slot->getAudioFileProps();
    const auto rate = props.sampleRate;

    if (rate <= 0.0)
        return false;

    const auto bpm = slot->getBpmX100() / 100.0;
    // With no BPM the length is 0 frames, which the minimum-length branch below then raises.
    auto lengthFrames = bpm > 0.0 ? TimingMath::toFrames (TimingMath::lengthForBeats (beats, bpm), rate) : (juce::int64) 0;

    if (TimingMath::toSeconds (lengthFrames, rate) < DeviceLimits::minAudioSec)
    {
        lengthFrames = TimingMath::minLengthFrames (rate);
        // The beat count is recomputed from the raised length, so the count shown matches the
        // range actually set.
        beats = TimingMath::beatsForClampedLength (TimingMath::toSeconds (lengthFrames, rate), bpm);
    }

    auto start = slot->getSampleRange().getStart();
    auto end = start + juce::jmax ((juce::int64) 0, lengthFrames);

    // The end is held inside the file; e.g. start 40000 and 20000 frames in a 48000-sample file
    // give end 48000, a length of 8000 frames, and beats recomputed for those 8000.
    if (end > props.lengthInSamples)
    {
        end = props.lengthInSamples;
        // Keeps the start at or before the clamped end.
        start = juce::jmin (start, end);
        beats = TimingMath::beatsForClampedLength (TimingMath::toSeconds (end - start, rate), bpm);
    }

    slot->setSampleRange ({ start, end });
    const auto endSec = TimingMath::toSeconds (slot->getSampleRange().getEnd(), rate);

    slotDetailVM->updateRangeEnd (endSec, true);
    slotDetailVM->updateBeatValue (TimingMath::toHundredths (beats), true);
    // The list, the pads and the bank time all show the new length too, since only the end moved.
    slotVM->updateSlotTime (slot->getTimeLengthSec(), slotIdx, true);
    slotPadVM->updateRangeEnd (endSec, slotIdx, true);
    refreshBankTime();
    return true;
}

bool SlotDetailOperations::changeCalcBpmMode (const bool& on)
{
    if (slotVM == nullptr || slotDetailVM == nullptr)
        return false;

    const auto slotIdx = slotVM->getSelectedIdx();
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr)
        return false;

    // The flag changes even when the slot has no audio file; the detail view is still told below.
    calcBpmMode = on;

    if (slot->getActualAudioFilePath().existsAsFile())
    {
        const auto rate = slot->getAudioFileProps().sampleRate;

        if (rate <= 0.0)
            return false;

        if (on)
        {
            const auto range = slot->getSampleRange();
            // Entering the mode records BPM and range, the state that leaving it will restore.
            savedBpm = slot->getBpmX100() / 100.0;
            savedStartSec = TimingMath::toSeconds (range.getStart(), rate);
            savedEndSec = TimingMath::toSeconds (range.getEnd(), rate);
            snapshotValid = true;
        }
        else if (snapshotValid)
        {
            // Leaving the mode undoes range edits made in it without accepting a BPM.
            const auto bpmX100 = TimingMath::toHundredths (savedBpm);
            const auto start = TimingMath::toFrames (savedStartSec, rate);
            // The restored end is never before the restored start.
            const auto end = juce::jmax (start, TimingMath::toFrames (savedEndSec, rate));
            // The beat count is taken from the saved seconds, matching the restored range.
            const auto beats = TimingMath::beatsForLength (savedBpm, savedEndSec - savedStartSec);

            slot->setBpmX100 (bpmX100);
            slot->setSampleRange ({ start, end });

            slotDetailVM->updateBpmValue (bpmX100, true);
            slotDetailVM->updateBeatValue (TimingMath::toHundredths (beats), true);
            slotDetailVM->updateRangeStart (savedStartSec, true);
            slotDetailVM->updateRangeEnd (savedEndSec, true);

            // The restored range is shown in the slot list, the pads and the bank time too.
            if (slotPadVM != nullptr)
            {
                slotVM->updateSlotTime (slot->getTimeLengthSec(), slotIdx, true);
                slotPadVM->updateRangeStart (TimingMath::toSeconds (slot->getSampleRange().getStart(), rate), slotIdx, true);
                slotPadVM->updateRangeEnd (TimingMath::toSeconds (slot->getSampleRange().getEnd(), rate), slotIdx, true);
                refreshBankTime();
            }

            // Cleared after the restore, so leaving the mode a second time changes nothing.
            clearCalcBpmSnapshot();
        }
    }

    slotDetailVM->updateCalcBpmMode (on, true);
    return true;
}

bool SlotDetailOperations::calcBpm (const int& beatX100)
{
    ScopedErrorSender sender (*this);

    // Works only in the calculation mode.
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

    // The result is only shown in the detail editor; neither the slot's BPM nor its range is
    // changed.
    const auto result = TimingMath::calcBpmX100 (beats, slot->getTimeLengthSec());

    slotDetailVM->updateCalcBpm (result, true);
    return true;
}

bool SlotDetailOperations::changeSlotStartTime (const int& slotIdx, const double& seconds)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    const auto rate = slot->getAudioFileProps().sampleRate;

    if (rate <= 0.0)
        return false;

    const auto s = TimingMath::toFrames (seconds, rate);

    // A start before the file's beginning is refused outright.
    if (s < 0)
        return false;

    const auto e = slot->getSampleRange().getEnd();
    const auto m = TimingMath::minLengthFrames (rate);
    // A start that would leave less than the minimum length, or none at all, is moved to end minus
    // the minimum; e.g. with a minimum of 4800 frames, end 96000 and start 95000 give start 91200.
    auto newStart = (e - s < m || e <= s) ? e - m : s;
    const auto isShown = slotIdx == selectedSlotIdx();

    // For the selected slot the length may be cut to the BPM window with the end held, so the
    // start moves forward.
    if (isShown)
        newStart = e - limitLengthForBeats (e - newStart, rate);

    // jmax keeps the end at or after the start.
    slot->setSampleRange ({ newStart, juce::jmax (newStart, e) });
    return pushRangeEdit (*slot, slotIdx, true, false);
}

bool SlotDetailOperations::changeSlotEndTime (const int& slotIdx, const double& seconds)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    const auto& props = slot->getAudioFileProps();
    const auto rate = props.sampleRate;

    if (rate <= 0.0)
        return false;

    const auto e = TimingMath::toFrames (seconds, rate);

    // An end past the file's last sample is refused rather than clamped.
    if (e > props.lengthInSamples)
        return false;

    const auto s = slot->getSampleRange().getStart();
    const auto m = TimingMath::minLengthFrames (rate);
    // An end that would leave less than the minimum length is moved to start plus the minimum.
    auto newEnd = (e - s <= 0 || e - s < m) ? s + m : e;

    if (slotIdx == selectedSlotIdx())
        newEnd = s + limitLengthForBeats (newEnd - s, rate);

    slot->setSampleRange ({ s, juce::jmax (s, newEnd) });
    return pushRangeEdit (*slot, slotIdx, false, true);
}

bool SlotDetailOperations::changeSlotTimeRange (const int& slotIdx, const double& startSeconds, const double& endSeconds)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    const auto& props = slot->getAudioFileProps();
    const auto rate = props.sampleRate;

    if (rate <= 0.0)
        return false;

    auto startSec = startSeconds;
    // An end before the start is raised to the start, so a reversed pair becomes an empty range,
    // which the minimum rule below then widens.
    auto endSec = juce::jmax (startSeconds, endSeconds);

    if (TimingMath::toFrames (startSec, rate) < 0 || TimingMath::toFrames (endSec, rate) > props.lengthInSamples)
        return false;

    if (endSec - startSec < DeviceLimits::minAudioSec)
    {
        // When the file has no room for another minimum length past the end, the start is pulled
        // back; otherwise the end is pushed forward.
        if (TimingMath::toFrames (endSec + DeviceLimits::minAudioSec, rate) > props.lengthInSamples)
            startSec = endSec - DeviceLimits::minAudioSec;
        else
            endSec = startSec + DeviceLimits::minAudioSec;
    }

    const auto s = TimingMath::toFrames (startSec, rate);
    auto e = TimingMath::toFrames (endSec, rate);

    if (slotIdx == selectedSlotIdx())
        e = s + juce::jmax ((juce::int64) 0, limitLengthForBeats (e - s, rate));

    slot->setSampleRange ({ s, e });
    return pushRangeEdit (*slot, slotIdx, true, true);
}

// Precondition: the slot view models are set; the callers check this before editing.
bool SlotDetailOperations::pushRangeEdit (PdkSlot& slot, int slotIdx, bool startChanged, bool endChanged)
{
    const auto rate = slot.getAudioFileProps().sampleRate;
    const auto range = slot.getSampleRange();
    const auto startSec = TimingMath::toSeconds (range.getStart(), rate);
    const auto endSec = TimingMath::toSeconds (range.getEnd(), rate);

    // The detail editor shows the selected slot only.
    if (slotIdx == selectedSlotIdx())
    {
        if (startChanged)
            slotDetailVM->updateRangeStart (startSec, true);

        if (endChanged)
            slotDetailVM->updateRangeEnd (endSec, true);

        // In the calculation mode the beat count is the user's entry and stays as it is; otherwise
        // it is recomputed from BPM and the new length.
        if (! calcBpmMode)
            slotDetailVM->updateBeatValue (TimingMath::toHundredths (TimingMath::beatsForLength (slot.getBpmX100() / 100.0, slot.getTimeLengthSec())), true);
    }

    // The list and the pads are updated for any slot, shown or not; the flags say which range
    // edges moved.
    slotVM->updateSlotTime (slot.getTimeLengthSec(), slotIdx, true);

    if (startChanged)
        slotPadVM->updateRangeStart (startSec, slotIdx, true);

    if (endChanged)
        slotPadVM->updateRangeEnd (endSec, slotIdx, true);

    refreshBankTime();
    return true;
}

bool SlotDetailOperations::changeGainDb (const int& slotIdx, const float& gainDb)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || slotVM == nullptr || slotPadVM == nullptr || slotDetailVM == nullptr)
        return false;

    // Not-a-number ends at the top of the range, as a comparison chain would leave it.
    auto value = std::isnan (gainDb) ? DeviceLimits::maxGainDb : juce::jmin (gainDb, DeviceLimits::maxGainDb);
    // The clamp runs max-then-min, so the result always lies between minGainDb and maxGainDb.
    value = juce::jmax (value, DeviceLimits::minGainDb);

    slot->setGainDb (value);
    // The pads always get the gain; slotVM is read only for the selection.
    slotPadVM->updateGain (value, slotIdx, true);

    if (slotIdx == slotVM->getSelectedIdx())
        slotDetailVM->updateGain (value, true);

    return true;
}

bool SlotDetailOperations::changeLoopMode (const int& slotIdx, const bool& loop)
{
    // Whether a slot may loop depends on its index alone, so this is checked before any lookup.
    if (! DeviceLimits::canLoop (slotIdx))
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

// The public entry reports an all-silent file as an error; trimToAudible() can also be called
// without that report.
bool SlotDetailOperations::trimSilence (const int& slotIdx, const float& thresholdDb) { return trimToAudible (slotIdx, thresholdDb, true); }

bool SlotDetailOperations::trimToAudible (int slotIdx, float thresholdDb, bool reportSilence)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels())
        return false;

    const auto& props = slot->getAudioFileProps();
    const auto rate = props.sampleRate;
    const auto file = slot->getActualAudioFilePath();

    // A slot without audio properties fails before the sender exists, so no message is shown.
    if (rate <= 0.0 || props.lengthInSamples <= 0)
        return false;

    ScopedErrorSender sender (*this);

    if (! file.existsAsFile())
    {
        // The missing file's name goes with the message.
        sender.setCode (ErrorCode::FileMissing, file.getFileName());
        return false;
    }

    const auto audible = common::analysis::SilenceTrimmer::findAudibleRange (file, thresholdDb);

    if (! audible)
    {
        if (reportSilence)
            sender.setCode (ErrorCode::SilenceOnly);

        return false;
    }

    // Set in frames, as found: through seconds a frame could be lost to rounding.
    const auto length = props.lengthInSamples;
    const auto minLength = TimingMath::minLengthFrames (rate);
    // The audible range is clamped into the file, end first, so that the start can then be clamped
    // to the end.
    auto e = juce::jlimit<juce::int64> (0, length, audible->getEnd());
    auto s = juce::jlimit<juce::int64> (0, e, audible->getStart());

    // Too short a range is widened up to the minimum: first the end, up to the file's end, then
    // the start back; e.g. with 48000 frames, a minimum of 4800 and audible 46000 to 47000, the
    // end becomes 48000 and the start 43200.
    if (e - s < minLength)
    {
        e = juce::jmin (length, s + minLength);
        s = juce::jmax<juce::int64> (0, e - minLength);
    }

    if (slotIdx == selectedSlotIdx())
        e = s + juce::jmax ((juce::int64) 0, limitLengthForBeats (e - s, rate));

    slot->setSampleRange ({ s, e });
    return pushRangeEdit (*slot, slotIdx, true, true);
}

bool SlotDetailOperations::normalizeGain (const int& slotIdx)
{
    auto* slot = getTargetSlot (slotIdx);

    if (slot == nullptr || ! hasSlotViewModels() || slot->getAudioFileProps().sampleRate <= 0.0)
        return false;

    ScopedErrorSender sender (*this);
    const auto file = slot->getActualAudioFilePath();
    // The peak is measured only within the slot's sample range; a missing file and a failed
    // measurement both report FileMissing.
    const auto peak = file.existsAsFile() ? common::analysis::PeakLevel::measure (file, slot->getSampleRange()) : std::nullopt;

    if (! peak)
    {
        sender.setCode (ErrorCode::FileMissing, file.getFileName());
        return false;
    }

    const auto gain = common::analysis::PeakLevel::gainToFullScale (*peak, DeviceLimits::minGainDb, DeviceLimits::maxGainDb);

    // No gain is returned when there is nothing to raise, reported as silence.
    if (! gain)
    {
        sender.setCode (ErrorCode::SilenceOnly);
        return false;
    }

    // The gain goes through changeGainDb(), so it is clamped and pushed like a gain typed by hand.
    if (! changeGainDb (slotIdx, *gain))
        return false;

    if (userInterface != nullptr)
        userInterface->showMessage (TRANS ("Gain set to {gain} dB.").replace ("{gain}", formatGainDb (*gain)), {}, padkit::ui::MessageType::Info);

    return true;
}

juce::String SlotDetailOperations::formatGainDb (float gainDb)
{
    // Positive values get a plus sign and every value gets two decimals: 3.5 gives "+3.50", -2
    // gives "-2.00" and 0 gives "0.00".
    return (gainDb > 0.0f ? "+" : "") + juce::String (gainDb, 2);
}
} // namespace padkit::service
