#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace common::analysis
{
class AnalysisSource;

/** Where the sum of a stereo signal's channels crosses zero, so that a cut
    or a loop point there does not click.

    A crossing is the boundary before frame i when the sums of frames i - 1
    and i do not have the same sign (a zero counts as either): a marker at i
    starts (or ends) the played audio where the wave passes zero. */
class ZeroCrossingFinder
{
public:
    /** How far a marker snaps to either side. */
    static constexpr double defaultWindowSeconds = 0.005;

    /** The crossing of the slot's WAV nearest to seconds within
        +-windowSeconds, in seconds; seconds unchanged when there is none
        (or the file cannot be read). Reads only the window, and keeps the
        last file's reader open, so it is cheap enough for every step of a
        marker drag. Any thread (one at a time: calls wait for each other). */
    static double findNearest (const juce::File& slotWav, double seconds, double windowSeconds = defaultWindowSeconds);

    /** The crossing nearest to frame within +-maxDistance frames of the buffer. */
    static std::optional<int> findNearest (const juce::AudioBuffer<float>& buffer, int frame, int maxDistance);

    /** The last crossing at or before frame, not before minFrame (at least 1). */
    static std::optional<int> findAtOrBefore (const juce::AudioBuffer<float>& buffer, int frame, int minFrame);

    /** The first crossing after frame, not after maxFrame (at most the buffer's last frame). */
    static std::optional<int> findAfter (const juce::AudioBuffer<float>& buffer, int frame, int maxFrame);

private:
    static double findNearestIn (AnalysisSource& source, double seconds, double windowSeconds);
    static std::optional<int> findNearestBetween (const juce::AudioBuffer<float>& buffer, int frame, int maxDistance, int lowest, int highest);
    static bool isCrossing (const juce::AudioBuffer<float>& buffer, int frame) noexcept;
};
} // namespace common::analysis
