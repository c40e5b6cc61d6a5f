#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace common::analysis
{
/** The audible part of a sample: from the first frame whose level (either
    channel) rises above a threshold to the last one, each end moved out to
    the nearest zero crossing beyond it (ZeroCrossingFinder) so that the cut
    does not click. */
class SilenceTrimmer
{
public:
    static constexpr float defaultThresholdDb = -50.0f;

    /** How far an end may move out to find its zero crossing; without one
        in reach the end stays at the audible frame. */
    static constexpr double crossingSearchSeconds = 0.01;

    /** The audible frames [start, end) of the buffer; nullopt when no frame
        rises above the threshold. */
    static std::optional<juce::Range<juce::int64>> findAudibleRange (const juce::AudioBuffer<float>& buffer, double sampleRate, float thresholdDb = defaultThresholdDb);

    /** The same over an audio file, read block by block; nullopt also when
        the file cannot be read. Any thread. */
    static std::optional<juce::Range<juce::int64>> findAudibleRange (const juce::File& file, float thresholdDb = defaultThresholdDb);

private:
    static bool isAudible (const juce::AudioBuffer<float>& buffer, int frame, float threshold) noexcept;
    static float thresholdGain (float thresholdDb) noexcept;
};
} // namespace common::analysis
