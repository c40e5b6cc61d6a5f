#include "common/ReadAheadResamplingAudioSource.h"

namespace common::AudioFileToolsImpl
{
ReadAheadResamplingAudioSource::Lane::Lane (int framesPerBlock, int numBlocks)
    : input (1, framesPerBlock, numBlocks)
    , queuedInput (input)
    , resampler (&queuedInput, false, 1)
    , output (1, framesPerBlock, numBlocks)
    , queuedOutput (output)
    , resamplingAhead (resampler, { &output })
{
}

ReadAheadResamplingAudioSource::ReadAheadResamplingAudioSource (juce::AudioSource& in, int channels, double sourceSampleRate, int framesReadAhead, int blocksReadAhead)
    : input (in)
    , numChannels (juce::jmax (1, channels))
    , sourceRate (sourceSampleRate)
{
    std::vector<AudioBlockQueue*> queues;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        lanes.push_back (std::make_unique<Lane> (framesReadAhead, blocksReadAhead));
        queues.push_back (&lanes.back()->input);
    }

    readAhead = std::make_unique<AudioReadAheadThread> (input, std::move (queues));
}

ReadAheadResamplingAudioSource::~ReadAheadResamplingAudioSource()
{
    releaseResources();
}

void ReadAheadResamplingAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    releaseResources();
    pieceSize = juce::jmax (1, samplesPerBlockExpected);

    if (! readAhead->start (sourceRate))
    {
        // Without its reading thread the resampler still gets the audio, only
        // decoded on this thread.
        direct = std::make_unique<SoxrResamplingAudioSource> (&input, false, numChannels);
        direct->setSourceSampleRate (sourceRate);
        direct->prepareToPlay (pieceSize, sampleRate);
        prepared = true;
        return;
    }

    for (size_t ch = 0; ch < lanes.size(); ++ch)
    {
        auto& lane = *lanes[ch];
        lane.resampler.setSourceSampleRate (sourceRate);
        lane.spare.setSize (1, pieceSize);

        // The thread prepares the resampler for its own blocks.
        lane.ahead = ch > 0 && lane.resamplingAhead.start (sampleRate);

        if (! lane.ahead)
            lane.resampler.prepareToPlay (pieceSize, sampleRate);
    }

    prepared = true;
}

void ReadAheadResamplingAudioSource::releaseResources()
{
    if (! prepared)
        return;

    // Reading stops first: a resampling thread may be waiting for input.
    readAhead->stop();

    for (auto& lane : lanes)
    {
        if (lane->ahead)
            lane->resamplingAhead.stop(); // releases the resampler too
        else
            lane->resampler.releaseResources();

        lane->queuedOutput.releaseResources();
        lane->ahead = false;
    }

    if (direct != nullptr)
        direct->releaseResources();

    direct.reset();
    prepared = false;
}

void ReadAheadResamplingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (! prepared || info.buffer == nullptr || info.numSamples <= 0)
    {
        info.clearActiveBufferRegion();
        return;
    }

    const auto piece = pieceSize > 0 ? pieceSize : info.numSamples;

    if (direct != nullptr)
    {
        for (int done = 0; done < info.numSamples;)
        {
            const auto n = juce::jmin (piece, info.numSamples - done);
            direct->getNextAudioBlock (juce::AudioSourceChannelInfo (info.buffer, info.startSample + done, n));
            done += n;
        }

        return;
    }

    // Piece by piece, every channel in turn: the channels resampled ahead
    // are then never asked to be further ahead than their queues reach,
    // whatever the size of the caller's block.
    for (int done = 0; done < info.numSamples;)
    {
        const auto n = juce::jmin (piece, info.numSamples - done);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& lane = *lanes[(size_t) ch];
            auto& source = lane.ahead ? static_cast<juce::AudioSource&> (lane.queuedOutput) : lane.resampler;

            if (ch < info.buffer->getNumChannels())
            {
                float* channel[] = { info.buffer->getWritePointer (ch, info.startSample + done) };
                juce::AudioBuffer<float> view (channel, 1, n);
                source.getNextAudioBlock (juce::AudioSourceChannelInfo (&view, 0, n));
            }
            else
            {
                // Kept in step although the caller has no room for it.
                source.getNextAudioBlock (juce::AudioSourceChannelInfo (&lane.spare, 0, n));
            }
        }

        done += n;
    }

    for (int ch = numChannels; ch < info.buffer->getNumChannels(); ++ch)
        info.buffer->clear (ch, info.startSample, info.numSamples);
}
} // namespace common::AudioFileToolsImpl
