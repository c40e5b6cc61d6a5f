#pragma once

#include <juce_core/juce_core.h>

namespace padkit::slot
{
/** One pad as shown. */
struct SlotPadInfoData
{
    juce::File audioFile;
    double rangeStartSec = 0.0;
    double rangeEndSec = 0.0;
    bool loop = false;
    float gainDb = 0.0f;
};
} // namespace padkit::slot
