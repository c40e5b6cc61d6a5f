#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <optional>
#include <vector>

namespace common::analysis
{
/** The tempo of a loop or a beat, in BPM.

    The audio is reduced to an onset strength per 5 ms (aubio's spectral flux).
    Beat periods between 70 and 180 BPM are scored by the autocorrelation of
    that function at the period and its multiples, weighted lightly towards
    120 BPM; the period is halved where its half repeats nearly as strongly,
    and the result refined against every onset of the clip, which gives
    hundredths of a BPM on loops a few bars long. A tempo outside 70 to 180
    comes out as its double or half (see suggestOctave() for others).
    Thread-safe: every call works on its own data; run it off the message
    thread, a minute of audio takes a noticeable fraction of a second. */
class TempoEstimator
{
public:
    static constexpr double lowestBpm = 70.0;
    static constexpr double highestBpm = 180.0;

    /** The tempo of frames [seconds) of an audio file (any format the
        program reads), within 70 to 180 BPM; nullopt when there is no
        steady beat, the file cannot be read or cancel became true. At most
        the first maxAnalysedSeconds of the range are analysed. */
    static std::optional<double> estimate (const juce::File& file, juce::Range<double> seconds, const std::atomic<bool>* cancel = nullptr);

    /** The same for mono samples at sampleRate. */
    static std::optional<double> estimate (const float* samples, int numSamples, double sampleRate, const std::atomic<bool>* cancel = nullptr);

    /** For a tempo outside 70 to 180 BPM, its double or half (repeated)
        inside that range, which is most often what was meant; nullopt for a
        tempo inside it or one that is not positive. */
    static std::optional<double> suggestOctave (double bpm);

    static constexpr double maxAnalysedSeconds = 120.0;

    /** False when libaubio cannot be loaded: then every estimate is nullopt. */
    static bool isAvailable();

private:
    static std::vector<float> onsetStrength (const float* samples, int numSamples, int hop, const std::atomic<bool>* cancel);
    static std::optional<double> tempoFromOnsets (const std::vector<float>& onsets, double framesPerSecond, const std::atomic<bool>* cancel);
};
} // namespace common::analysis
