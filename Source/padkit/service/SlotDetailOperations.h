#pragma once

#include "padkit/service/ServiceContext.h"

namespace padkit::service
{
/** The slot detail editor's edits: BPM, beats and the calc-BPM mode, the
    trim range, gain and loop. The arithmetic is TimingMath's; this class
    applies it and pushes the results. One part of PadkitService. */
class SlotDetailOperations : public virtual ServiceContext
{
public:
    SlotDetailOperations() = default;

    bool changeBpm (const int& bpmX100);
    bool changeBpm (const int& slotIdx, const int& bpmX100);
    bool changeBeat (const int& beatX100, const bool& reportInvalid);
    bool changeCalcBpmMode (const bool& on);
    bool calcBpm (const int& beatX100);
    bool changeSlotStartTime (const double& seconds);
    bool changeSlotStartTime (const int& slotIdx, const double& seconds);
    bool changeSlotEndTime (const double& seconds);
    bool changeSlotEndTime (const int& slotIdx, const double& seconds);
    bool changeSlotTimeRange (const double& startSeconds, const double& endSeconds);
    bool changeSlotTimeRange (const int& slotIdx, const double& startSeconds, const double& endSeconds);
    bool changeGainDb (const float& gainDb);
    bool changeGainDb (const int& slotIdx, const float& gainDb);
    bool changeLoopMode (const bool& loop);
    bool changeLoopMode (const int& slotIdx, const bool& loop);
    bool trimSilence (const int& slotIdx, const float& thresholdDb);
    bool normalizeGain (const int& slotIdx);

    /** A gain as the editing aids show it: "+6.00", "-3.50", "0.00". */
    static juce::String formatGainDb (float gainDb);

protected:
    /** The trim of trimSilence(); reportSilence: a silent sample is named in a message. */
    bool trimToAudible (int slotIdx, float thresholdDb, bool reportSilence);

private:
    bool pushRangeEdit (padkit::dataset::PdkSlot& slot, int slotIdx, bool startChanged, bool endChanged);

    /** In calc-BPM mode, the range length in frames that keeps the shown
        beat count within the BPM limits, or the given length when it does. */
    juce::int64 limitLengthForBeats (juce::int64 lengthFrames, double rate) const;

    JUCE_DECLARE_NON_COPYABLE (SlotDetailOperations)
};
} // namespace padkit::service
