/*
 * Tests pin the rounding, BPM clamping and unit conversions of TimingMath against the BPM bounds
 * in DeviceLimits. Most checks are tables of inputs with expected outputs, looped over with the
 * input streamed into the failure message so a failing row names itself. The last test checks that
 * beat counts, frame lengths and the offered BPM are held inside the device's BPM window.
 */
#include "padkit/service/TimingMath.h"
#include "padkit/dataset/DeviceLimits.h"

#include <gtest/gtest.h>

using padkit::dataset::DeviceLimits;
using padkit::service::TimingMath;

// Each row gives the input with its expected value at hundredths and at milliseconds: 0.125 goes
// to 0.13 and -0.125 to -0.13, while 0.0005 drops to 0.0 at hundredths but rises to 0.001 at
// milliseconds.
TEST (TimingMath, RoundingTakesHalvesAwayFromZero)
{
    const struct
    {
        double in, hundredths, millis;
    } cases[] = {
        { 0.125, 0.13, 0.125 },
        { -0.125, -0.13, -0.125 },
        { 0.124, 0.12, 0.124 },
        { 0.005, 0.01, 0.005 },
        { 0.0005, 0.0, 0.001 },
        { 1.005, 1.0, 1.005 }, // 1.005 is stored just below the half: it stays down
        { 2.0, 2.0, 2.0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ (TimingMath::round2 (c.in), c.hundredths) << c.in;
        EXPECT_DOUBLE_EQ (TimingMath::roundMs (c.in), c.millis) << c.in;
    }
}

TEST (TimingMath, BpmIsHeldWithinTheDeviceLimits)
{
    // Zero, negative and below-minimum values are all lifted to the minimum, values above the
    // maximum fall to it, and 4005 lies inside, so it passes unchanged.
    const std::pair<int, int> cases[] = {
        { DeviceLimits::minBpmX100 - 1, DeviceLimits::minBpmX100 },
        { 0, DeviceLimits::minBpmX100 },
        { -5, DeviceLimits::minBpmX100 },
        { 4005, 4005 },
        { DeviceLimits::maxBpmX100, DeviceLimits::maxBpmX100 },
        { DeviceLimits::maxBpmX100 + 1, DeviceLimits::maxBpmX100 },
    };

    for (const auto& [in, out] : cases)
        EXPECT_EQ (TimingMath::limitBpmX100 (in), out) << in;
}

TEST (TimingMath, BeatsAndLengthsConvert)
{
    // Four beats in 2 s are 4 * 60 / 2 = 120 BPM. A zero length yields 0 instead of dividing by
    // zero.
    EXPECT_DOUBLE_EQ (TimingMath::bpmForBeats (4.0, 2.0), 120.0);
    EXPECT_DOUBLE_EQ (TimingMath::bpmForBeats (4.0, 0.0), 0.0) << "an empty range has no BPM";
    EXPECT_DOUBLE_EQ (TimingMath::bpmForBeats (1.0, 3.0), 20.0);
    EXPECT_DOUBLE_EQ (TimingMath::beatsForLength (120.0, 2.0), 4.0);
    // 133.33 BPM for 1 s is 2.2222 beats, which rounds to 2.22 at hundredths.
    EXPECT_DOUBLE_EQ (TimingMath::beatsForLength (133.33, 1.0), 2.22);
    EXPECT_DOUBLE_EQ (TimingMath::beatsForClampedLength (2.0, 120.0), 4.0);
    EXPECT_DOUBLE_EQ (TimingMath::lengthForBeats (4.0, 120.0), 2.0);
    // One beat at 7 BPM lasts 60 / 7 = 8.5714 s, which is rounded to 8.571.
    EXPECT_DOUBLE_EQ (TimingMath::lengthForBeats (1.0, 7.0), 8.571) << "whole milliseconds";

    EXPECT_EQ (TimingMath::toFrames (0.5, 96000.0), 48000);
    // 0.0109 s at 1000 Hz is 10.9 frames, and the fraction is dropped.
    EXPECT_EQ (TimingMath::toFrames (0.0109, 1000.0), 10) << "frames are cut, not rounded";
    EXPECT_EQ (TimingMath::minLengthFrames (96000.0), 960);
    // Like the round2 row for 1.005, the stored value sits just below the half, so it gives 100,
    // not 101.
    EXPECT_EQ (TimingMath::toHundredths (1.005), 100);
    EXPECT_EQ (TimingMath::toHundredths (-1.5), -150);
}

TEST (TimingMath, CalcBpmWindowHoldsBeatsLengthsAndTheOfferedBpm)
{
    // Beats shown for a 2 s range stay within what 40 to 999.99 BPM allow.
    const std::pair<double, double> beatCases[] = { { 4.0, 4.0 }, { 1.0, 1.33 }, { 100.0, 33.33 } };

    // One beat in 2 s is 30 BPM, so it is raised to 1.33 beats (40 BPM). A hundred beats would be
    // 3000 BPM, so they are cut to 33.33.
    for (const auto& [in, out] : beatCases)
        EXPECT_DOUBLE_EQ (TimingMath::limitBeatsToBpmWindow (in, 2.0), out) << in;

    // Four beats at 1000 frames a second: 2 s is 120 BPM; 10 s would be 24 BPM, 0.1 s 2400 BPM.
    const std::pair<juce::int64, juce::int64> lengthCases[] = { { 2000, 2000 }, { 10000, 6000 }, { 100, 240 } };

    for (const auto& [in, out] : lengthCases)
        EXPECT_EQ (TimingMath::limitLengthToBpmWindow (in, 1000.0, 4.0), out) << in;

    const struct
    {
        double beats, lengthSec;
        int bpmX100;
    } calcCases[] = {
        { 4.0, 2.0, 12000 },
        { 1.0, 2.0, DeviceLimits::minBpmX100 }, // 30 BPM is offered as the lowest
        { 100.0, 1.0, DeviceLimits::maxBpmX100 },
        { 4.0, 0.0, DeviceLimits::minBpmX100 },
    };

    // Four beats in 2 s give 12000. Results outside the window are clamped, and a zero length
    // yields the minimum.
    for (const auto& c : calcCases)
        EXPECT_EQ (TimingMath::calcBpmX100 (c.beats, c.lengthSec), c.bpmX100) << c.beats << " beats in " << c.lengthSec;
}
