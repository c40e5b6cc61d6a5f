#include "common/SoxrResamplingAudioSource.h"

#include <soxr.h>

#include <vector>

namespace common
{
struct SoxrResamplingAudioSource::Resampler
{
    Resampler (double inRate, double outRate, int channels)
    {
        soxr_error_t error = nullptr;
        const auto io = soxr_io_spec (SOXR_FLOAT32_S, SOXR_FLOAT32_S);
        // 24-bit precision: images and ripple stay below the 24-bit slot
        // WAV's own quantisation floor (about -144 dBFS); more precision only
        // costs time and cannot survive the write.
        const auto quality = soxr_quality_spec (SOXR_24_BITQ, 0);
        // One thread: the conversion already runs decoding, resampling and
        // writing on threads of their own.
        const auto runtime = soxr_runtime_spec (1);
        handle = soxr_create (inRate, outRate, (unsigned) channels, &error, &io, &quality, &runtime);

        if (error != nullptr)
            handle = nullptr;
    }

    ~Resampler()
    {
        if (handle != nullptr)
            soxr_delete (handle);
    }

    soxr_t handle = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Resampler)
};

SoxrResamplingAudioSource::SoxrResamplingAudioSource (juce::AudioSource* in, bool deleteInputWhenDeleted, int channels)
    : input (in, deleteInputWhenDeleted)
    , numChannels (juce::jmax (1, channels))
    , inputPointers ((size_t) numChannels)
    , outputPointers ((size_t) numChannels)
{
    jassert (input != nullptr);
}

SoxrResamplingAudioSource::~SoxrResamplingAudioSource() = default;

void SoxrResamplingAudioSource::prepareToPlay (int samplesPerBlockExpected, double newOutputRate)
{
    // Room for channels a caller's buffer lacks, so the audio thread need not allocate.
    scratch.setSize (numChannels, juce::jmax (1, samplesPerBlockExpected));

    outputRate = newOutputRate;
    resampler.reset();

    if (sourceRate > 0.0 && outputRate > 0.0)
        resampler = std::make_unique<Resampler> (sourceRate, outputRate, numChannels);

    inputBuffer.setSize (numChannels, inputBlockFrames);
    inputOffset = inputAvailable = 0;
    input->prepareToPlay (inputBlockFrames, sourceRate);
}

void SoxrResamplingAudioSource::releaseResources()
{
    input->releaseResources();
    resampler.reset();
    inputBuffer.setSize (numChannels, 0);
    scratch.setSize (numChannels, 0);
    inputOffset = inputAvailable = 0;
}

void SoxrResamplingAudioSource::flushBuffers()
{
    if (resampler != nullptr && resampler->handle != nullptr)
        soxr_clear (resampler->handle);

    inputOffset = inputAvailable = 0;
}

void SoxrResamplingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (info.buffer == nullptr || info.numSamples <= 0)
        return;

    const auto outChannels = juce::jmin (numChannels, info.buffer->getNumChannels());

    if (resampler == nullptr || resampler->handle == nullptr || inputBuffer.getNumSamples() < inputBlockFrames)
    {
        info.clearActiveBufferRegion();
        return;
    }

    auto& in = inputPointers;
    auto& out = outputPointers;

    // Channels the caller has no room for are resampled into scratch space
    // so that every channel of the stream stays in step.
    if (outChannels < numChannels && scratch.getNumSamples() < info.numSamples)
        scratch.setSize (numChannels, info.numSamples);

    int done = 0, idleRounds = 0;

    while (done < info.numSamples)
    {
        if (inputAvailable == 0)
        {
            input->getNextAudioBlock (juce::AudioSourceChannelInfo (&inputBuffer, 0, inputBlockFrames));
            inputOffset = 0;
            inputAvailable = inputBlockFrames;
        }

        for (int ch = 0; ch < numChannels; ++ch)
        {
            in[(size_t) ch] = inputBuffer.getReadPointer (ch, inputOffset);
            out[(size_t) ch] = ch < outChannels ? info.buffer->getWritePointer (ch, info.startSample + done)
                                                : scratch.getWritePointer (ch - outChannels, done);
        }

        size_t consumed = 0, produced = 0;
        const auto error = soxr_process (resampler->handle, in.data(), (size_t) inputAvailable, &consumed, out.data(), (size_t) (info.numSamples - done), &produced);

        inputOffset += (int) consumed;
        inputAvailable -= (int) consumed;
        done += (int) produced;

        // A resampler that neither takes nor gives would spin for ever.
        idleRounds = (consumed == 0 && produced == 0) ? idleRounds + 1 : 0;

        if (error != nullptr || idleRounds > 2)
        {
            for (int ch = 0; ch < outChannels; ++ch)
                info.buffer->clear (ch, info.startSample + done, info.numSamples - done);

            break;
        }
    }

    for (int ch = outChannels; ch < info.buffer->getNumChannels(); ++ch)
        info.buffer->clear (ch, info.startSample, info.numSamples);
}
} // namespace common
