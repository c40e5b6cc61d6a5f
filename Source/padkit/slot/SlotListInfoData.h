#pragma once

#include "padkit/dataset/DeviceLimits.h"

#include <juce_core/juce_core.h>

#include <array>

namespace padkit::slot
{
/** One row of the slot list. */
struct SlotRowInfoData
{
    bool hasAudio = false;
    juce::String name;
    double timeSec = 0.0;
    bool loop = false;
};

/** The slot list as shown: the selected slot and the four rows. */
struct SlotListInfoData
{
    int selectedIdx = 0;
    std::array<SlotRowInfoData, padkit::dataset::DeviceLimits::numSlotsPerBank> slots;
};
} // namespace padkit::slot
