// Resampling the channels on threads of their own must give exactly the
// output of one resampler reading the input directly, whatever blocks the
// caller asks for and however many channels the caller's buffer has.

#include "common/ReadAheadResamplingAudioSource.h"

#include <gtest/gtest.h>

namespace
{
/** Endless deterministic noise, different on every channel. */
class NoiseSource : public juce::AudioSource
{
public:
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int i = 0; i < info.numSamples; ++i, ++frame)
            for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
                info.buffer->setSample (ch, info.startSample + i, random[(size_t) ch].nextFloat() - 0.5f);
    }

private:
    std::array<juce::Random, 2> random{ juce::Random (1), juce::Random (2) };
    juce::int64 frame = 0;
};

juce::AudioBuffer<float> render (juce::AudioSource& source, int channels, int total, const std::vector<int>& blocks)
{
    juce::AudioBuffer<float> out (channels, total);
    out.clear();
    for (int done = 0, i = 0; done < total; ++i)
    {
        const auto n = juce::jmin (blocks[(size_t) i % blocks.size()], total - done);
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, done, n));
        done += n;
    }
    return out;
}
} // namespace

TEST (ReadAheadResamplingAudioSource, GivesThePlainResamplersOutputForAnyBlocksAndChannels)
{
    constexpr int total = 200000;
    constexpr double inRate = 44100.0, outRate = 96000.0;

    NoiseSource plainInput;
    common::SoxrResamplingAudioSource plain (&plainInput, false, 2);
    plain.setSourceSampleRate (inRate);
    plain.prepareToPlay (512, outRate);
    const auto expected = render (plain, 2, total, { 512 });

    const struct
    {
        int callerChannels;
        std::vector<int> blocks;
    } cases[] = {
        { 2, { 65536 } },
        { 2, { 7, 1000, 70000, 1 } },
        { 1, { 4096, 333 } }, // the second channel still runs, unseen
        { 3, { 8208 } },      // a channel beyond the source's is silent
    };

    for (const auto& c : cases)
    {
        NoiseSource input;
        common::AudioFileToolsImpl::ReadAheadResamplingAudioSource source (input, 2, inRate, 8192, 3);
        source.prepareToPlay (8208, outRate);
        const auto got = render (source, c.callerChannels, total, c.blocks);
        source.releaseResources();

        for (int ch = 0; ch < c.callerChannels; ++ch)
            for (int i = 0; i < total; ++i)
                ASSERT_EQ (got.getSample (ch, i), ch < 2 ? expected.getSample (ch, i) : 0.0f) << "channel " << ch << ", frame " << i << ", " << c.callerChannels << " channels";
    }
}
