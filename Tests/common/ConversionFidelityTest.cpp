/*
 * Checks that AudioFileTools::convertTo2chWav, resampling to 96 kHz 24-bit, keeps the level of a
 * tone, adds nothing audible, rejects content that would alias and keeps an impulse at the first
 * frame. A synthetic AbstractReader is wrapped in an OpaqueReader and fed to the conversion, and
 * the output is read back with JUCE's WAV reader. The measurements come from test::tone.
 */
#include "common/ToneAnalysis.h"
#include "support/TestHelpers.h"

#include "common/AudioFileTools.h"
#include "common/reader/AbstractReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

using common::AudioFileTools;

namespace
{
/** A sine (or a single impulse at frame 0) in single precision, as a decoder delivers it. */
class SignalReader : public sndxfrm::AbstractReader
{
public:
    // A positive frequency gives a sine; zero gives one impulse of the given amplitude at frame 0
    // and silence after it.
    SignalReader (int sampleRate, int lengthInFrames, double toneFrequency, double toneAmplitude)
        : rate (sampleRate)
        , len (lengthInFrames)
        , frequency (toneFrequency)
        , amplitude (toneAmplitude)
    {
    }

    bool fileOpen (const juce::String&) override { return true; }
    void fileClose() override {}

    void fileRead (int position, sndxfrm::Float2* out, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            const auto p = position + i;
            float v = 0.0f;

            // Positions outside 0..len-1 give 0, so reads before the start or past the end return
            // silence.
            if (p >= 0 && p < len)
                v = frequency > 0.0 ? (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * p / rate))
                                    : (p == 0 ? (float) amplitude : 0.0f);

            // The right channel is the left negated, so its amplitude must match the left's.
            out[i] = { v, -v };
        }
    }

    int getLength() const override { return len; }
    int getSampleRate() const override { return rate; }
    int getFileSampleRate() const override { return rate; }
    int getBitSize() const override { return 24; }
    int getBitRate() const override { return 0; }
    int getChannelNum() const override { return 2; }

private:
    int rate, len;
    double frequency, amplitude;
};

/** Converts the signal to a 96 kHz, 24-bit slot WAV and reads it back. */
juce::AudioBuffer<float> convertSignal (const juce::File& destination, int rate, int frames, double frequency, double amplitude)
{
    // Any failure, including a length that differs from profile.length, returns an empty buffer,
    // which the callers' ASSERT_EQ on the sample count then catches.
    AudioFileTools::OpaqueReader reader (std::make_unique<SignalReader> (rate, frames, frequency, amplitude));
    AudioFileTools::OutputProfile profile;

    if (! AudioFileTools::convertTo2chWav (&reader, destination, 96000.0, 24, &profile).wasOk())
        return {};

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> in (wav.createReaderFor (new juce::FileInputStream (destination), true));

    if (in == nullptr || in->lengthInSamples != profile.length)
        return {};

    juce::AudioBuffer<float> buffer (2, (int) in->lengthInSamples);
    // Reads both channels from frame 0.
    in->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}
} // namespace

TEST (ConversionFidelity, TonesKeepTheirLevelAndNothingElseIsAudible)
{
    test::ScopedTempDir dir;

    struct Case
    {
        int rate;
        double frequency;
    };

    // Up to 20 kHz from the common rates, and down from the high ones.
    const Case cases[] = { { 44100, 1000.0 }, { 44100, 5000.0 }, { 44100, 10000.0 }, { 44100, 15000.0 }, { 44100, 20000.0 }, { 48000, 20000.0 }, { 22050, 9000.0 }, { 192000, 20000.0 }, { 176400, 40000.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz source, " + juce::String (c.frequency) + " Hz tone");
        // Half a second at each rate, so the output should be 48000 frames; for 44100 Hz that is
        // 22050 × 96000 / 44100 = 48000.
        const auto frames = c.rate / 2;
        const auto out = convertSignal (dir / "tone.wav", c.rate, frames, c.frequency, 0.5);
        ASSERT_EQ (out.getNumSamples(), (int) ((double) frames * 96000.0 / c.rate + 0.5));

        // The middle, clear of the filter's start and end transients.
        const auto m = test::tone::measure (out.getReadPointer (0), 4800, 38400, c.frequency, 96000.0);
        // The level must be within 0.05 dB of the 0.5 that went in.
        EXPECT_NEAR (20.0 * std::log10 (m.amplitude / 0.5), 0.0, 0.05);
        EXPECT_LT (test::tone::residualDb (m), -120.0);

        const auto right = test::tone::measure (out.getReadPointer (1), 4800, 38400, c.frequency, 96000.0);
        EXPECT_NEAR (right.amplitude, m.amplitude, 1e-6);
    }
}

TEST (ConversionFidelity, DownsamplingRejectsWhatWouldAlias)
{
    test::ScopedTempDir dir;

    // Tones above 48 kHz would fold into the audible band.
    for (const auto& [rate, frequency] : { std::pair{ 192000, 60000.0 }, { 192000, 90000.0 }, { 176400, 55000.0 } })
    {
        SCOPED_TRACE (frequency);
        const auto out = convertSignal (dir / "alias.wav", rate, rate / 2, frequency, 0.5);
        // 96000 frames at 192 kHz and 88200 frames at 176.4 kHz both come out as 48000 frames at
        // 96 kHz.
        ASSERT_EQ (out.getNumSamples(), 48000);
        // Divided by the RMS of a 0.5-amplitude sine, about 0.354. The 1e-300 keeps log10 finite
        // when the output is all zeros.
        const auto level = test::tone::rms (out.getReadPointer (0), 4800, 38400) / (0.5 / std::sqrt (2.0));
        EXPECT_LT (20.0 * std::log10 (level + 1e-300), -120.0);
    }
}

TEST (ConversionFidelity, AnImpulseAtTheFirstFrameStaysThere)
{
    test::ScopedTempDir dir;

    for (const int rate : { 44100, 48000, 192000 })
    {
        SCOPED_TRACE (rate);
        // A tenth of a second at each rate, so 9600 frames at 96 kHz.
        const auto out = convertSignal (dir / "impulse.wav", rate, rate / 10, 0.0, 0.5);
        ASSERT_EQ (out.getNumSamples(), 9600);
        const auto* left = out.getReadPointer (0);
        const auto peak = std::max_element (left, left + 9600, [] (float a, float b)
                                            { return std::abs (a) < std::abs (b); });
        // The largest magnitude must be at index 0: the conversion adds no delay.
        EXPECT_EQ (peak - left, 0);
        EXPECT_GT (*peak, 0.0f);
        EXPECT_LT (std::abs (left[9599]), 1e-6f); // the tail is flushed, not cut short
    }
}
