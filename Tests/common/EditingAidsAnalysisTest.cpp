// The analysis behind the editing aids, on synthesised signals whose answers
// are known: where the audible part of a sample begins and ends, its peak,
// the zero crossings markers snap to, and the tempo of beats and loops.

#include "common/analysis/PeakLevel.h"
#include "common/analysis/SilenceTrimmer.h"
#include "common/analysis/TempoEstimator.h"
#include "common/analysis/ZeroCrossingFinder.h"
#include "support/SynthesizedLoops.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using common::analysis::PeakLevel;
using common::analysis::SilenceTrimmer;
using common::analysis::TempoEstimator;
using common::analysis::ZeroCrossingFinder;

constexpr double rate = 48000.0;

/** Silence, a click of a sine at 440 Hz starting at phase 0 at hitSeconds, decaying exponentially, then silence. */
float clickAndDecay (int frame, double hitSeconds, double decaySeconds, float peak = 0.8f)
{
    const auto t = frame / rate - hitSeconds;

    if (t < 0.0 || t > 1.0)
        return 0.0f;

    return peak * (float) (std::sin (juce::MathConstants<double>::twoPi * 440.0 * t) * std::exp (-t / decaySeconds));
}

juce::AudioBuffer<float> bufferOf (double seconds, const std::function<float (int)>& signal)
{
    juce::AudioBuffer<float> buffer (2, (int) (seconds * rate));

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, signal (i)), buffer.setSample (1, i, signal (i));

    return buffer;
}
} // namespace

TEST (SilenceTrimmer, FindsTheHitAndTheEndOfItsDecayAtEachThreshold)
{
    // A click at 0.3 s decaying with 0.1 s: it falls below -50 dBFS (from 0.8)
    // after 0.1 x ln (0.8 / 10^(-50/20)) = 0.553 s.
    const auto buffer = bufferOf (2.0, [] (int i)
                                  { return clickAndDecay (i, 0.3, 0.1); });

    struct Case
    {
        float thresholdDb;
        double expectedEndSeconds;
    };

    for (const auto& c : { Case{ -50.0f, 0.3 + 0.1 * std::log (0.8 / std::pow (10.0, -2.5)) },
                           Case{ -30.0f, 0.3 + 0.1 * std::log (0.8 / std::pow (10.0, -1.5)) },
                           Case{ -12.0f, 0.3 + 0.1 * std::log (0.8 / std::pow (10.0, -0.6)) } })
    {
        const auto range = SilenceTrimmer::findAudibleRange (buffer, rate, c.thresholdDb);
        ASSERT_TRUE (range.has_value()) << c.thresholdDb;

        // The start: never after the hit and within a millisecond before it. The
        // sine starts at phase 0, so its first frame that is not silent is the next one.
        const auto hit = (juce::int64) std::ceil (0.3 * rate) + 1;
        EXPECT_LE (range->getStart(), hit) << c.thresholdDb;
        EXPECT_GE (range->getStart(), hit - (juce::int64) (0.001 * rate)) << c.thresholdDb;

        // The end: within one period of the tone (2.3 ms) after the last audible frame, at a crossing.
        EXPECT_NEAR (range->getEnd() / rate, c.expectedEndSeconds, 1.0 / 440.0 + 0.001) << c.thresholdDb;
        const auto last = range->getEnd();
        EXPECT_LE (buffer.getSample (0, (int) last - 1) * buffer.getSample (0, (int) last), 0.0f) << c.thresholdDb;
    }
}

TEST (SilenceTrimmer, SilenceOnlyAndQuietNoiseHaveNoAudibleRange)
{
    EXPECT_FALSE (SilenceTrimmer::findAudibleRange (bufferOf (1.0, [] (int)
                                                              { return 0.0f; }),
                                                    rate));

    juce::Random random (1);
    EXPECT_FALSE (SilenceTrimmer::findAudibleRange (bufferOf (1.0, [&] (int)
                                                              { return (random.nextFloat() - 0.5f) * 0.004f; }),
                                                    rate,
                                                    -40.0f));
}

TEST (SilenceTrimmer, TheFileScanAgreesWithTheBufferAcrossBlocks)
{
    test::ScopedTempDir dir;

    // Hits far apart, so that both ends lie in other read blocks than the start of the file.
    const auto signal = [] (int i)
    { return clickAndDecay (i, 1.7, 0.05) + clickAndDecay (i, 3.1, 0.05, 0.3f); };
    const auto file = test::writeStereoWav (dir / "two hits.wav", 5.0, rate, signal);

    const auto fromFile = SilenceTrimmer::findAudibleRange (file);
    const auto fromBuffer = SilenceTrimmer::findAudibleRange (bufferOf (5.0, signal), rate);
    ASSERT_TRUE (fromFile.has_value());
    ASSERT_TRUE (fromBuffer.has_value());

    // The WAV holds 16-bit values: the ends may differ by the frames the rounding moves a crossing.
    EXPECT_NEAR ((double) fromFile->getStart(), (double) fromBuffer->getStart(), 2.0);
    EXPECT_NEAR ((double) fromFile->getEnd(), (double) fromBuffer->getEnd(), 48.0);
    EXPECT_FALSE (SilenceTrimmer::findAudibleRange (dir / "missing.wav"));
}

TEST (PeakLevel, MeasuresTheTruePeakOfTheRangeAndTheGainThatReachesFullScale)
{
    test::ScopedTempDir dir;

    // A quiet tone, then a louder one: the range decides which peak counts.
    const auto minus6 = std::pow (10.0f, -6.0f / 20.0f);
    const auto file = test::writeStereoWav (dir / "tones.wav", 2.0, rate, [&] (int i)
                                            { return (i < (int) rate ? 0.1f : minus6) * std::sin ((float) i * 0.01f); });

    const auto quiet = PeakLevel::measure (file, { 0, (juce::int64) rate });
    const auto all = PeakLevel::measure (file, { 0, (juce::int64) (2 * rate) });
    ASSERT_TRUE (quiet && all);
    EXPECT_NEAR (*quiet, 0.1f, 1.0e-3f);
    EXPECT_NEAR (*all, minus6, 1.0e-3f);

    struct Case
    {
        float peak;
        float expectedGain;
    };

    for (const auto& c : { Case{ minus6, 6.0f }, Case{ 0.1f, 9.0f }, Case{ 1.0f, 0.0f }, Case{ 8.0f, -18.0f }, Case{ std::pow (10.0f, -3.456f / 20.0f), 3.45f } })
    {
        const auto gain = PeakLevel::gainToFullScale (c.peak, -18.0f, 9.0f);
        ASSERT_TRUE (gain.has_value()) << c.peak;
        EXPECT_FLOAT_EQ (*gain, c.expectedGain) << c.peak;
    }

    EXPECT_FALSE (PeakLevel::gainToFullScale (0.0f, -18.0f, 9.0f));
}

TEST (ZeroCrossingFinder, SnapsToTheNearestCrossingWithinTheWindowOnly)
{
    test::ScopedTempDir dir;

    // A 100 Hz sine: crossings every 5 ms, at 0, 5, 10 ms...
    const auto file = test::writeStereoWav (dir / "sine.wav", 1.0, rate, [] (int i)
                                            { return 0.5f * std::sin (juce::MathConstants<float>::twoPi * 100.0f * (float) i / (float) rate); });

    struct Case
    {
        double seconds, window, expected;
    };

    for (const auto& c : { Case{ 0.1012, 0.005, 0.1 }, Case{ 0.1038, 0.005, 0.105 }, Case{ 0.1025, 0.001, 0.1025 }, Case{ 0.9999, 0.005, 0.995 }, Case{ 0.0004, 0.005, 0.0 + 1.0 / rate } })
        EXPECT_NEAR (ZeroCrossingFinder::findNearest (file, c.seconds, c.window), c.expected, 1.5 / rate) << c.seconds;

    EXPECT_EQ (ZeroCrossingFinder::findNearest (dir / "missing.wav", 0.25), 0.25);

    // The file written again (50 Hz, longer): its reader is not kept from before.
    test::writeStereoWav (file, 1.5, rate, [] (int i)
                          { return 0.5f * std::sin (juce::MathConstants<float>::twoPi * 50.0f * (float) i / (float) rate); });
    EXPECT_NEAR (ZeroCrossingFinder::findNearest (file, 0.1038), 0.1, 1.5 / rate);

    // Clicks at known frames in silence: the crossing is where the click starts.
    juce::AudioBuffer<float> clicks (2, 1000);
    clicks.clear();
    for (const auto at : { 200, 600 })
        for (int i = 0; i < 40; ++i)
            clicks.setSample (0, at + i, 0.8f), clicks.setSample (1, at + i, -0.2f);

    juce::AudioBuffer<float> ones (2, 1000);
    for (int i = 0; i < 1000; ++i)
        ones.setSample (0, i, 0.5f), ones.setSample (1, i, 0.25f);

    EXPECT_EQ (ZeroCrossingFinder::findNearest (ones, 500, 400), std::nullopt);
    EXPECT_EQ (ZeroCrossingFinder::findAtOrBefore (ones, 500, 1), std::nullopt);
    EXPECT_EQ (ZeroCrossingFinder::findAfter (clicks, 205, 400), std::optional<int> (240));
    EXPECT_EQ (ZeroCrossingFinder::findAtOrBefore (clicks, 620, 300), std::optional<int> (600));
}

TEST (TempoEstimator, ClickTracksAndDrumLoopsAtKnownTempi)
{
    using namespace test::loops;

    // Two bars each. A drum loop may be read in the other octave where its
    // pattern leaves it open (eighth notes over a slow beat); the benchmark
    // counts how often, over longer loops.
    for (const auto pattern : { Pattern::clickTrack, Pattern::fourOnTheFloor, Pattern::breakbeat, Pattern::swungHats, Pattern::sparseLeadIn })
    {
        for (const auto bpm : { 72.0, 97.5, 124.0, 151.0, 178.0 })
        {
            const auto loop = makeLoop (pattern, bpm, 2, 44100.0);
            const auto estimate = TempoEstimator::estimate (loop.data(), (int) loop.size(), 44100.0);
            ASSERT_TRUE (estimate.has_value()) << nameOf (pattern) << " " << bpm;
            EXPECT_GE (*estimate, TempoEstimator::lowestBpm);
            EXPECT_LE (*estimate, TempoEstimator::highestBpm);

            const auto match = matchOf (*estimate, bpm);
            EXPECT_TRUE (match == Match::exact || (pattern != Pattern::clickTrack && match != Match::wrong)) << nameOf (pattern) << " at " << bpm << ": " << *estimate;
        }
    }
}

TEST (TempoEstimator, WithoutASteadyBeatThereIsNone)
{
    constexpr double rate = 44100.0;
    juce::Random random (3);
    std::vector<float> noise (6 * 44100), tone (6 * 44100), oneHit (6 * 44100, 0.0f), silence (6 * 44100, 0.0f);

    for (size_t i = 0; i < noise.size(); ++i)
    {
        noise[i] = random.nextFloat() - 0.5f;
        tone[i] = 0.5f * std::sin ((float) i * 0.05f);
    }

    test::loops::addDrum (oneHit, 1000, test::loops::Drum::kick, 1.0f, rate, random);
    const auto tooShort = test::loops::makeLoop (test::loops::Pattern::clickTrack, 120.0, 1, rate);

    for (const auto* signal : { &noise, &tone, &oneHit, &silence })
        EXPECT_FALSE (TempoEstimator::estimate (signal->data(), (int) signal->size(), rate)) << (signal - &noise);

    EXPECT_FALSE (TempoEstimator::estimate (tooShort.data(), (int) (rate * 1.5), rate)) << "under two beats at 70 BPM";
}

TEST (TempoEstimator, ReadsTheRangeOfAFileAndStopsWhenCancelled)
{
    test::ScopedTempDir dir;
    constexpr double rate = 48000.0;

    // Two seconds of noise, then a loop at 135 BPM: only the range holds the beat.
    const auto loop = test::loops::makeLoop (test::loops::Pattern::swungHats, 135.0, 2, rate);
    juce::Random random (5);
    const auto file = test::writeStereoWav (dir / "noise then loop.wav", 2.0 + (double) loop.size() / rate, rate, [&] (int i)
                                            { return i < (int) (2.0 * rate) ? 0.3f * (random.nextFloat() - 0.5f) : loop[(size_t) (i - (int) (2.0 * rate))]; });

    const auto estimate = TempoEstimator::estimate (file, { 2.0, 100.0 });
    ASSERT_TRUE (estimate.has_value());
    EXPECT_NEAR (*estimate, 135.0, 0.5);

    const std::atomic<bool> cancel{ true };
    EXPECT_FALSE (TempoEstimator::estimate (file, { 2.0, 100.0 }, &cancel));
    EXPECT_FALSE (TempoEstimator::estimate (dir / "missing.wav", { 0.0, 1.0 }));
}

TEST (TempoEstimator, SuggestsTheOctaveInsideTheUsualRange)
{
    struct Case
    {
        double bpm;
        std::optional<double> expected;
    };

    for (const auto& c : { Case{ 60.0, 120.0 }, Case{ 42.5, 85.0 }, Case{ 200.0, 100.0 }, Case{ 999.99, 124.99875 }, Case{ 70.0, std::nullopt }, Case{ 180.0, std::nullopt }, Case{ 125.0, std::nullopt }, Case{ 0.0, std::nullopt } })
        EXPECT_EQ (TempoEstimator::suggestOctave (c.bpm), c.expected) << c.bpm;
}
