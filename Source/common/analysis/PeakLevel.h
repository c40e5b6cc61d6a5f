#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace common::analysis
{
/** The true sample peak of a sample: the largest magnitude of any frame
    of either channel, as the device plays the file before its gain. */
class PeakLevel
{
public:
    /** The peak (1.0 is full scale) over frames [range) of the file;
        nullopt when the file cannot be read. Any thread. */
    static std::optional<float> measure (const juce::File& file, juce::Range<juce::int64> frames);

    /** The gain in dB that brings peak to 0 dBFS, limited to [minDb, maxDb]
        and on the grid of hundredths (rounded down); nullopt for a silent peak. */
    static std::optional<float> gainToFullScale (float peak, float minDb, float maxDb);
};
} // namespace common::analysis
