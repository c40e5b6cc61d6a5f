/*
 * Converts between BPM, beats, seconds and frames for slot timing, rounding BPM and beats to
 * hundredths and lengths to milliseconds. The limit helpers work out the BPM that a beat count
 * implies over a length. When that BPM falls outside DeviceLimits' range, they return the beats or
 * the frame length that sit exactly at the nearer limit instead.
 */
#include "padkit/service/TimingMath.h"

#include "padkit/dataset/DeviceLimits.h"

#include <cmath>

namespace padkit::service
{
using padkit::dataset::DeviceLimits;

namespace
{
    // Rounds half away from zero at the given scale: with scale 100, 0.125 gives 0.13 and -0.125
    // gives -0.13.
    double roundTo (double value, double scale)
    {
        // The largest double below one half, so that x.5 rounds up but x.4999... does not.
        return std::trunc (value * scale + std::copysign (0.49999999999999994, value)) / scale;
    }

    // Beats per second at the BPM limits; the assert pins them to the factors results were always made with.
    constexpr double minBeatsPerSec = DeviceLimits::minBpm / 60.0;
    constexpr double maxBeatsPerSec = DeviceLimits::maxBpm / 60.0;
    static_assert (minBeatsPerSec == 0.6666666666666666 && maxBeatsPerSec == 16.6665);
} // namespace

double TimingMath::round2 (double value) { return roundTo (value, 100.0); }
double TimingMath::roundMs (double value) { return roundTo (value, 1000.0); }

int TimingMath::toHundredths (double value) { return (int) std::lround (value * 100.0); }
// The cast truncates toward zero, so 1.0 s at 44100 gives 44100 frames and any fraction of a frame
// is dropped.
juce::int64 TimingMath::toFrames (double seconds, double rate) { return (juce::int64) (seconds * rate); }
double TimingMath::toSeconds (juce::int64 frames, double rate) { return (double) frames / rate; }
juce::int64 TimingMath::minLengthFrames (double rate) { return (juce::int64) (DeviceLimits::minAudioSec * rate); }

int TimingMath::limitBpmX100 (int bpmX100)
{
    const auto bpm = juce::jlimit (DeviceLimits::minBpm, DeviceLimits::maxBpm, bpmX100 / 100.0);
    // An in-range value is returned as given rather than re-rounded; an out-of-range one becomes
    // the limit in hundredths.
    return bpm == bpmX100 / 100.0 ? bpmX100 : toHundredths (bpm);
}

double TimingMath::bpmForBeats (double beats, double lengthSec)
{
    // A zero or negative length yields 0 instead of dividing by zero; 4 beats over 2 s gives 120.
    return lengthSec > 0.0 ? round2 (60.0 * beats / lengthSec) : 0.0;
}

double TimingMath::beatsForLength (double bpm, double lengthSec) { return round2 (bpm / 60.0 * lengthSec); }
double TimingMath::beatsForClampedLength (double lengthSec, double bpm) { return round2 (lengthSec * bpm / 60.0); }
// For example, 8 beats at 120 BPM gives 4.0 s.
double TimingMath::lengthForBeats (double beats, double bpm) { return roundMs (beats / bpm * 60.0); }

double TimingMath::limitBeatsToBpmWindow (double beats, double lengthSec)
{
    const auto bpm = bpmForBeats (beats, lengthSec);

    if (bpm < DeviceLimits::minBpm)
        return round2 (lengthSec * minBeatsPerSec);

    if (bpm > DeviceLimits::maxBpm)
        return round2 (lengthSec * maxBeatsPerSec);

    return beats;
}

juce::int64 TimingMath::limitLengthToBpmWindow (juce::int64 lengthFrames, double rate, double beats)
{
    const auto bpm = bpmForBeats (beats, toSeconds (lengthFrames, rate));

    // Here the length changes instead of the beats: it is the length at the limit, rounded to
    // milliseconds, then truncated to frames.
    if (bpm < DeviceLimits::minBpm)
        return toFrames (lengthForBeats (beats, DeviceLimits::minBpm), rate);

    if (bpm > DeviceLimits::maxBpm)
        return toFrames (lengthForBeats (beats, DeviceLimits::maxBpm), rate);

    return lengthFrames;
}

int TimingMath::calcBpmX100 (double beats, double lengthSec)
{
    const auto bpm = bpmForBeats (beats, lengthSec);
    // Below the minimum, the limit's own hundredths are returned directly; above the maximum, the
    // BPM is clamped first and then converted.
    return bpm < DeviceLimits::minBpm ? DeviceLimits::minBpmX100 : toHundredths (juce::jmin (bpm, DeviceLimits::maxBpm));
}
} // namespace padkit::service
