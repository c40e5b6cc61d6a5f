#pragma once

#include <juce_core/juce_core.h>

namespace padkit::slot_detail
{
/** What the slot detail editor shows of the selected slot. */
struct SlotDetailInfoData
{
    int slotIdx = 0;
    juce::File audioFile;
    double rangeStartSec = 0.0;
    double rangeEndSec = 0.0;
    double lengthSec = 0.0;
    bool loop = false;
    float gainDb = 0.0f;
    double beats = 0.0;
    double bpm = 0.0;
    bool calcBpmMode = false;
};
} // namespace padkit::slot_detail
