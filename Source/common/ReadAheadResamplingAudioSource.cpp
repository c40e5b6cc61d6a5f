#include "common/ReadAheadResamplingAudioSource.h"

namespace common::AudioFileToolsImpl
{
ReadAheadResamplingAudioSource::ReadAheadResamplingAudioSource (juce::AudioSource& in, int channels, double sourceSampleRate, int framesReadAhead, int blocksReadAhead)
    : input (in)
    , numChannels (channels)
    , sourceRate (sourceSampleRate)
    , queue (channels, framesReadAhead, blocksReadAhead)
    , queuedInput (queue)
    , readAhead (in, { &queue })
{
}

ReadAheadResamplingAudioSource::~ReadAheadResamplingAudioSource()
{
    releaseResources();
}

void ReadAheadResamplingAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    releaseResources();
    pieceSize = juce::jmax (1, samplesPerBlockExpected);

    // Without its reading thread the resampler still gets the audio, only
    // decoded on this thread.
    const auto readingAhead = readAhead.start (sourceRate);
    resampler = std::make_unique<SoxrResamplingAudioSource> (readingAhead ? static_cast<juce::AudioSource*> (&queuedInput) : &input,
                                                             false,
                                                             numChannels);
    resampler->setSourceSampleRate (sourceRate);
    resampler->prepareToPlay (pieceSize, sampleRate);
    prepared = true;
}

void ReadAheadResamplingAudioSource::releaseResources()
{
    if (! prepared)
        return;

    readAhead.stop();
    resampler->releaseResources();
    prepared = false;
}

void ReadAheadResamplingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (resampler == nullptr)
    {
        info.clearActiveBufferRegion();
        return;
    }

    const auto piece = pieceSize > 0 ? pieceSize : info.numSamples;

    for (int done = 0; done < info.numSamples;)
    {
        const auto n = juce::jmin (piece, info.numSamples - done);
        resampler->getNextAudioBlock (juce::AudioSourceChannelInfo (info.buffer, info.startSample + done, n));
        done += n;
    }
}
} // namespace common::AudioFileToolsImpl
