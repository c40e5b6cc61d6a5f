#include "common/player/LoopingSource.h"
#include "common/SoxrResamplingAudioSource.h"
#include "common/player/OutputRateConverter.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using common::player::LoopingSource;
using common::player::OutputRateConverter;

namespace
{
constexpr double fileRate = 96000.0; // the slot WAV's rate
constexpr float gain = 0.5f;

/** Stereo noise in which every frame differs, so a frame out of place shows. */
juce::AudioBuffer<float> makeSignal (int frames)
{
    juce::AudioBuffer<float> signal (2, frames);
    juce::Random random (1234);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < frames; ++i)
            signal.setSample (ch, i, random.nextFloat() - 0.5f);

    return signal;
}

/** What a gap-free loop plays from its start: the range over and over, with gain. */
juce::AudioBuffer<float> idealLoop (const juce::AudioBuffer<float>& signal, juce::Range<juce::int64> range, int frames)
{
    juce::AudioBuffer<float> ideal (2, frames);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < frames; ++i)
            ideal.setSample (ch, i, signal.getSample (ch, (int) (range.getStart() + i % range.getLength())) * gain);

    return ideal;
}

/** The transport over the signal, read ahead on a thread as the player does. */
struct Transport
{
    explicit Transport (juce::AudioBuffer<float>& signal, bool readAhead = true)
        : source (signal, false, false)
    {
        thread.startThread();
        transport.attach (&source, fileRate, readAhead ? 32768 : 0, &thread);
    }

    ~Transport()
    {
        // Not stop(): that waits for a device callback that never comes here.
        transport.detach();
        thread.stopThread (2000);
    }

    void playLoop (juce::Range<juce::int64> range, bool loop)
    {
        source.setLooping (loop);
        transport.setGain (gain);
        transport.setLoopRange (range);
        ASSERT_TRUE (transport.waitForLoopHead (5000));
        transport.setNextReadPosition (range.getStart());
        transport.start();
    }

    /** Renders like a device callback, waiting for the read-ahead before
        each block since nothing here runs in real time. */
    juce::AudioBuffer<float> render (juce::AudioSource& output, int frames, int blockSize)
    {
        juce::AudioBuffer<float> out (2, frames);

        for (int done = 0; done < frames; done += blockSize)
        {
            const auto n = juce::jmin (blockSize, frames - done);
            EXPECT_TRUE (transport.waitForReadAhead (4 * common::SoxrResamplingAudioSource::inputBlockFrames, 5000));
            output.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, done, n));
        }

        return out;
    }

    juce::MemoryAudioSource source;
    juce::TimeSliceThread thread{ "test read-ahead" };
    LoopingSource transport;
};

/** The first frame where two renders differ, or -1. */
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int frames)
{
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return i;

    return -1;
}

struct LoopCase
{
    int blockSize;
    double deviceRate;
    double startSec, endSec;
    bool readAhead = true;
};

class LoopBoundary : public ::testing::TestWithParam<LoopCase>
{
};
} // namespace

// Played through the whole output road, a loop must be the file's range over
// and over: at the file's rate frame for frame (the frame after the loop end
// is the loop start's, with gain); at another device rate exactly what the
// resampler makes of that unbroken stream. Loops longer and shorter than the
// head kept in memory both run.
TEST_P (LoopBoundary, PlaysTheRangeOverAndOverWithoutAGap)
{
    const auto& c = GetParam();
    const auto range = juce::Range<juce::int64> ((juce::int64) (c.startSec * fileRate), (juce::int64) (c.endSec * fileRate));
    auto signal = makeSignal ((int) (1.5 * fileRate));

    Transport t (signal, c.readAhead);
    OutputRateConverter output (t.transport);
    output.setSourceSampleRate (fileRate);
    output.prepareToPlay (c.blockSize, c.deviceRate);
    t.playLoop (range, true);

    // Three and a bit rounds of the loop at the device's rate.
    const auto frames = (int) (3.3 * (double) range.getLength() * c.deviceRate / fileRate);
    const auto played = t.render (output, frames, c.blockSize);

    const auto inputFrames = (int) ((double) frames * fileRate / c.deviceRate) + 8 * common::SoxrResamplingAudioSource::inputBlockFrames;
    auto ideal = idealLoop (signal, range, inputFrames);
    juce::AudioBuffer<float> expected (2, frames);

    if (juce::approximatelyEqual (c.deviceRate, fileRate))
    {
        EXPECT_FALSE (output.isResampling());
        expected.makeCopyOf (ideal);

        const auto afterEnd = (int) range.getLength();
        EXPECT_EQ (played.getSample (0, afterEnd), signal.getSample (0, (int) range.getStart()) * gain);
        EXPECT_EQ (played.getSample (1, afterEnd), signal.getSample (1, (int) range.getStart()) * gain);
    }
    else
    {
        EXPECT_TRUE (output.isResampling());
        common::SoxrResamplingAudioSource reference (new juce::MemoryAudioSource (ideal, false), true, 2);
        reference.setSourceSampleRate (fileRate);
        reference.prepareToPlay (c.blockSize, c.deviceRate);
        expected = t.render (reference, frames, c.blockSize);
    }

    EXPECT_EQ (firstDifference (played, expected, frames), -1);
    output.releaseResources();
}

// Four block sizes at each device rate; loops longer and shorter than the
// head; the last two read the file on the audio thread, without read-ahead.
const LoopCase loopCases[] = {
    { 64, 96000.0, 0.5, 1.0 },
    { 441, 96000.0, 0.5, 1.0 },
    { 512, 96000.0, 0.5, 0.6 },
    { 4096, 96000.0, 0.5, 1.0 },
    { 64, 48000.0, 0.5, 0.6 },
    { 441, 48000.0, 0.5, 1.0 },
    { 512, 48000.0, 0.5, 1.0 },
    { 4096, 48000.0, 0.5, 0.6 },
    { 64, 44100.0, 0.5, 1.0 },
    { 441, 44100.0, 0.5, 0.6 },
    { 512, 44100.0, 0.5, 1.0 },
    { 4096, 44100.0, 0.5, 1.0 },
    { 512, 96000.0, 0.5, 1.0, false },
    { 512, 48000.0, 0.5, 1.0, false },
};

INSTANTIATE_TEST_SUITE_P (BlockSizesAndRates, LoopBoundary, ::testing::ValuesIn (loopCases), [] (const auto& testInfo)
                          {
                              const auto& c = testInfo.param;
                              return test::testNameFrom ("block" + juce::String (c.blockSize) + " " + juce::String ((int) c.deviceRate) + "Hz "
                                                         + juce::String ((int) (c.startSec * 1000)) + "to" + juce::String ((int) (c.endSec * 1000)) + "ms"
                                                         + (c.readAhead ? "" : " direct")); });

// Without looping the range plays once, then silence, and the transport stops
// by itself and says so.
TEST (LoopingSource, WithoutLoopingStopsAtTheRangeEnd)
{
    auto signal = makeSignal ((int) fileRate);
    const juce::Range<juce::int64> range (9600, 19200);

    Transport t (signal);
    t.transport.prepareToPlay (441, fileRate);
    t.playLoop (range, false);

    const auto played = t.render (t.transport, 3 * (int) range.getLength(), 441);
    auto expected = idealLoop (signal, range, 3 * (int) range.getLength());
    expected.clear ((int) range.getLength(), 2 * (int) range.getLength());

    EXPECT_EQ (firstDifference (played, expected, expected.getNumSamples()), -1);
    EXPECT_FALSE (t.transport.isPlaying());
}

// A range reaching past the file is cut at its end; a position inside the head
// is reported where playback really is.
TEST (LoopingSource, ClampsTheRangeAndReportsThePlayPosition)
{
    auto signal = makeSignal (50000);
    Transport t (signal);
    t.transport.prepareToPlay (512, fileRate);

    t.transport.setLoopRange ({ 40000, 90000 });
    EXPECT_EQ (t.transport.getLoopRange(), (juce::Range<juce::int64> (40000, 50000)));

    t.playLoop ({ 1000, 45000 }, true);
    t.render (t.transport, 1024, 512);
    EXPECT_EQ (t.transport.getNextReadPosition(), 2024);
}
