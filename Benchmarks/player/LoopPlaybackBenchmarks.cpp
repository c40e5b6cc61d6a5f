// Loop playback of the preview player, rendered offline: the cost of ten
// seconds of a half-second loop through the transport and the resampler to
// the device's rate (as a multiple of real time), and the largest difference
// between what was played and the gap-free loop (the range over and over with
// gain, resampled the same way). Their goals are in Benchmarks/goals.tsv.

#include "common/SoxrResamplingAudioSource.h"
#include "common/player/LoopingSource.h"
#include "common/player/OutputRateConverter.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double fileRate = 96000.0;
constexpr float gain = 0.5f;
constexpr int blockSize = 512;
const juce::Range<juce::int64> loop (48000, 96000);

juce::AudioBuffer<float> noise (int frames)
{
    juce::AudioBuffer<float> buffer (2, frames);
    juce::Random random (99);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);

    return buffer;
}

/** Pulls blocks as a device callback would; the source is prepared already
    (preparing a memory source rewinds it). */
juce::AudioBuffer<float> render (juce::AudioSource& source, int frames)
{
    juce::AudioBuffer<float> out (2, frames);

    for (int done = 0; done < frames; done += blockSize)
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, done, juce::jmin (blockSize, frames - done)));

    source.releaseResources();
    return out;
}

/** Ten seconds of the loop as the player plays it, without read-ahead so the
    render does not wait on a thread. */
juce::AudioBuffer<float> playLoop (juce::AudioBuffer<float>& file, double deviceRate)
{
    juce::MemoryAudioSource source (file, false, true);
    common::player::LoopingSource transport;
    transport.attach (&source, fileRate, 0, nullptr);
    common::player::OutputRateConverter output (transport);
    output.setSourceSampleRate (fileRate);
    output.prepareToPlay (blockSize, deviceRate);
    transport.setGain (gain);
    transport.setLoopRange (loop);
    transport.setNextReadPosition (loop.getStart());
    transport.start();
    auto played = render (output, (int) (10.0 * deviceRate));
    transport.detach();
    return played;
}

/** The same ten seconds resampled from the loop written out in full. */
juce::AudioBuffer<float> gapFreeLoop (const juce::AudioBuffer<float>& file, double deviceRate)
{
    const auto frames = (int) (10.0 * fileRate) + 16 * common::SoxrResamplingAudioSource::inputBlockFrames;
    juce::AudioBuffer<float> ideal (2, frames);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < frames; ++i)
            ideal.setSample (ch, i, file.getSample (ch, (int) (loop.getStart() + i % loop.getLength())) * gain);

    if (juce::approximatelyEqual (deviceRate, fileRate))
        return ideal;

    common::SoxrResamplingAudioSource resampler (new juce::MemoryAudioSource (ideal, false), true, 2);
    resampler.setSourceSampleRate (fileRate);
    resampler.prepareToPlay (blockSize, deviceRate);
    return render (resampler, (int) (10.0 * deviceRate));
}

void BM_LoopPlayback (benchmark::State& state)
{
    const auto deviceRate = (double) state.range (0);
    auto file = noise ((int) fileRate + 1000);
    juce::AudioBuffer<float> played;

    for (auto _ : state)
    {
        played = playLoop (file, deviceRate);
        benchmark::DoNotOptimize (played.getReadPointer (0));
    }

    const auto expected = gapFreeLoop (file, deviceRate);
    float worst = 0.0f;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < played.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (played.getSample (ch, i) - expected.getSample (ch, i)));

    state.counters["loop_error"] = worst;
    state.counters["x_realtime"] = benchmark::Counter (10.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (BM_LoopPlayback)->Arg (44100)->Arg (48000)->Arg (96000)->Unit (benchmark::kMillisecond);
