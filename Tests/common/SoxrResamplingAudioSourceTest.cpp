/*
 * Renders a 96 kHz sine through SoxrResamplingAudioSource at 48 and 44.1 kHz device rates and
 * checks the result. Tones up to 20 kHz must keep their level with almost nothing else left, tones
 * above the device's Nyquist frequency must vanish, and the output must be bit-identical for any
 * block sizes; flushing must start a fresh stream. Each render builds a new resampler and a new
 * SineSource, so every run starts from frame 0 in the same state.
 */
#include "common/ToneAnalysis.h"

#include "common/SoxrResamplingAudioSource.h"

#include <gtest/gtest.h>

namespace
{
/** A sine on every channel, from frame 0, as a source of the given rate. */
class SineSource : public juce::AudioSource
{
public:
    SineSource (double sampleRate, double toneFrequency, double toneAmplitude)
        : rate (sampleRate)
        , frequency (toneFrequency)
        , amplitude (toneAmplitude)
    {
    }

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int i = 0; i < info.numSamples; ++i)
        {
            // position counts frames from 0 across calls, and the same value goes to every
            // channel.
            const auto v = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * (double) position++ / rate));

            for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
                info.buffer->setSample (ch, info.startSample + i, v);
        }
    }

private:
    double rate, frequency, amplitude;
    juce::int64 position = 0;
};

/** Renders frames of a 96 kHz sine at the device rate, asking for blocks of
    the sizes given in turn (the way an audio device's callback would). */
juce::AudioBuffer<float> render (double deviceRate, double frequency, int frames, std::initializer_list<int> blockSizes)
{
    common::SoxrResamplingAudioSource resampler (new SineSource (96000.0, frequency, 0.5), true, 2);
    resampler.setSourceSampleRate (96000.0);
    resampler.prepareToPlay (512, deviceRate);

    juce::AudioBuffer<float> out (2, frames);
    // The block sizes are used in turn and start over after the last; each request is cut to the
    // frames still missing, so 30000 frames with { 30000 } is one call.
    auto size = blockSizes.begin();

    for (int done = 0; done < frames;)
    {
        const auto n = juce::jmin (*size, frames - done);
        resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, done, n));
        done += n;

        if (++size == blockSizes.end())
            size = blockSizes.begin();
    }

    resampler.releaseResources();
    return out;
}
} // namespace

TEST (SoxrResamplingAudioSource, PlaysASlotWavAtTheDeviceRate)
{
    for (const double deviceRate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (deviceRate);
        // Half a second of output: 24000 frames at 48 kHz, 22050 at 44.1 kHz.
        const auto frames = (int) deviceRate / 2;

        // Flat to 20 kHz, nothing else left.
        for (const double frequency : { 1000.0, 10000.0, 20000.0 })
        {
            SCOPED_TRACE (frequency);
            const auto out = render (deviceRate, frequency, frames, { 512 });
            // The first and last 4000 frames are left out of the fit, so at 48 kHz frames 4000 to
            // 19999 are measured.
            const auto m = test::tone::measure (out.getReadPointer (1), 4000, frames - 8000, frequency, deviceRate);
            // The fitted amplitude must be within 0.05 dB of the source's 0.5.
            EXPECT_NEAR (20.0 * std::log10 (m.amplitude / 0.5), 0.0, 0.05);
            EXPECT_LT (test::tone::residualDb (m), -120.0);
        }

        // Content above the device's Nyquist frequency is gone, not folded down.
        for (const double frequency : { 26000.0, 30000.0, 45000.0 })
        {
            SCOPED_TRACE (frequency);
            const auto out = render (deviceRate, frequency, frames, { 512 });
            // Dividing by the input sine's RMS makes the level relative to the tone; adding 1e-300
            // keeps log10 finite on exact silence.
            const auto level = test::tone::rms (out.getReadPointer (0), 4000, frames - 8000) / (0.5 / std::sqrt (2.0));
            EXPECT_LT (20.0 * std::log10 (level + 1e-300), -120.0);
        }
    }
}

TEST (SoxrResamplingAudioSource, OutputDoesNotDependOnTheBlockSizes)
{
    for (const double deviceRate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (deviceRate);
        const auto reference = render (deviceRate, 7000.0, 30000, { 30000 });
        const auto varied = render (deviceRate, 7000.0, 30000, { 1, 480, 4096, 17, 1024, 9999, 64 });

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (reference.getReadPointer (ch), varied.getReadPointer (ch), sizeof (float) * 30000), 0);
    }
}

TEST (SoxrResamplingAudioSource, FlushingStartsAFreshStream)
{
    common::SoxrResamplingAudioSource resampler (new SineSource (96000.0, 1000.0, 0.5), true, 2);
    resampler.setSourceSampleRate (96000.0);
    resampler.prepareToPlay (512, 48000.0);
    juce::AudioBuffer<float> out (3, 1000);
    out.clear();
    // Channel 2 is beyond the resampler's two channels; the 1.0 placed here must be cleared by the
    // block.
    out.setSample (2, 10, 1.0f);
    resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 1000));
    EXPECT_GT (out.getMagnitude (0, 0, 1000), 0.4f);
    EXPECT_EQ (out.getMagnitude (2, 0, 1000), 0.0f); // channels beyond the resampler's are cleared

    // After the flush, the next block still carries the full tone on channel 0.
    resampler.flushBuffers();
    resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 1000));
    EXPECT_GT (out.getMagnitude (0, 0, 1000), 0.4f);
}
