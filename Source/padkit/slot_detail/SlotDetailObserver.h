#pragma once

#include "padkit/slot_detail/SlotDetailInfoData.h"

#include <optional>

namespace padkit::slot_detail
{
class SlotDetailObserver
{
public:
    virtual ~SlotDetailObserver() = default;

    virtual void onSlotDetailChanged (const SlotDetailInfoData& info, bool audioChanged) = 0;
    virtual void onSlotDetailChangedFromSource (const SlotDetailInfoData& info) = 0;
    virtual void onSlotNameChanged (const juce::String& name) = 0;
    virtual void onSlotStartTimeChanged (double seconds) = 0;
    virtual void onSlotEndTimeChanged (double seconds) = 0;
    virtual void onSlotLoopChanged (bool loop) = 0;
    virtual void onSlotGainChanged (float gainDb) = 0;
    virtual void onSlotBeatChanged (double beats) = 0;
    virtual void onSlotBpmChanged (double bpm) = 0;
    virtual void onSlotBpmCalculated (double bpm) = 0;

    /** The tempo estimated for slotIdx after requestBpmEstimate(); nullopt
        when it has no steady beat. Nothing is stored until the user accepts it. */
    virtual void onSlotBpmEstimated (int slotIdx, std::optional<double> bpm) { juce::ignoreUnused (slotIdx, bpm); }
};
} // namespace padkit::slot_detail
