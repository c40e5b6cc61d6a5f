#pragma once

#include <juce_core/juce_core.h>

namespace padkit::service
{
/** The timing and BPM arithmetic of slot editing, as pure functions.

    BPM and beats travel as hundredths; both are rounded with round2, lengths
    computed from beats with roundMs. Several functions differ only in the
    order of their operations: that order decides the last bit of a result
    and so, now and then, the hundredth shown, so each keeps its own. */
struct TimingMath
{
    /** Hundredths, halves away from zero. */
    static double round2 (double value);
    /** Whole milliseconds, halves away from zero. */
    static double roundMs (double value);

    static int toHundredths (double value);
    static juce::int64 toFrames (double seconds, double rate);
    static double toSeconds (juce::int64 frames, double rate);
    /** The shortest range a slot may have, in frames. */
    static juce::int64 minLengthFrames (double rate);

    /** A BPM in hundredths held within the device's limits. */
    static int limitBpmX100 (int bpmX100);

    /** The BPM at which beats fill lengthSec, or 0 for an empty length. */
    static double bpmForBeats (double beats, double lengthSec);
    /** The beats that bpm plays in lengthSec. */
    static double beatsForLength (double bpm, double lengthSec);
    /** The same count after a beat edit had to change the length (multiplies first). */
    static double beatsForClampedLength (double lengthSec, double bpm);
    /** The length in seconds (whole milliseconds) that beats take at bpm. */
    static double lengthForBeats (double beats, double bpm);

    /** In calc-BPM mode the range stays and the beat count is held to what
        the BPM limits allow for it. */
    static double limitBeatsToBpmWindow (double beats, double lengthSec);
    /** In calc-BPM mode the range length that keeps beats within the BPM
        limits, or lengthFrames when it already does. */
    static juce::int64 limitLengthToBpmWindow (juce::int64 lengthFrames, double rate, double beats);
    /** The BPM offered by the calculation, in hundredths: at least the lowest BPM. */
    static int calcBpmX100 (double beats, double lengthSec);

    TimingMath() = delete;
};
} // namespace padkit::service
