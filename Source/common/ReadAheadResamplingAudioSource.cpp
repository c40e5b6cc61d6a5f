#include "common/ReadAheadResamplingAudioSource.h"

namespace common::AudioFileToolsImpl
{
ReadAheadResamplingAudioSource::ReadAheadResamplingAudioSource (juce::AudioSource& input, int numChannels, double samplesInPerOutputSample, int framesReadAhead, int blocksReadAhead)
    : ratio (samplesInPerOutputSample)
    , queue (numChannels, framesReadAhead, blocksReadAhead)
    , queuedInput (queue)
    , resampler (&queuedInput, false, numChannels)
    , readAhead (input, { &queue })
{
    resampler.setResamplingRatio (ratio);
}

ReadAheadResamplingAudioSource::~ReadAheadResamplingAudioSource()
{
    releaseResources();
}

void ReadAheadResamplingAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    pieceSize = juce::jmax (1, samplesPerBlockExpected);
    resampler.prepareToPlay (pieceSize, sampleRate);

    // Without the reading thread the input gives silence instead of blocking.
    if (! readAhead.start (sampleRate * ratio))
        queue.abort();

    prepared = true;
}

void ReadAheadResamplingAudioSource::releaseResources()
{
    if (! prepared)
        return;

    readAhead.stop();
    resampler.releaseResources();
    prepared = false;
}

void ReadAheadResamplingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const auto piece = pieceSize > 0 ? pieceSize : info.numSamples;

    for (int done = 0; done < info.numSamples;)
    {
        const auto n = juce::jmin (piece, info.numSamples - done);
        resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (info.buffer, info.startSample + done, n));
        done += n;
    }
}
} // namespace common::AudioFileToolsImpl
