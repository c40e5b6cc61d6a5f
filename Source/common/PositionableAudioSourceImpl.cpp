/*
 * Wraps a reader it owns in a SndxReaderAudioSource and forwards the playback calls to it. Each
 * request is split into pieces no longer than the block size given to prepareToPlay. Length and
 * sample rate come from the reader, or are 0 when there is none.
 */
#include "common/PositionableAudioSourceImpl.h"

namespace common
{
PositionableAudioSourceImpl::PositionableAudioSourceImpl (std::unique_ptr<sndxfrm::AbstractReader> r)
    : reader (std::move (r))
    , source (reader.get())
{
    // Prepared here with the default block size of 128 and the reader's own rate, so the inner
    // source is prepared even if prepareToPlay is never called.
    source.prepareToPlay (blockSize, getSampleRate());
}

PositionableAudioSourceImpl::~PositionableAudioSourceImpl() = default;

void PositionableAudioSourceImpl::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    // A zero or negative expected size becomes 1, so the piece loop in getNextAudioBlock always
    // moves forward.
    blockSize = juce::jmax (1, samplesPerBlockExpected);
    source.prepareToPlay (blockSize, sampleRate);
}

void PositionableAudioSourceImpl::releaseResources()
{
    source.releaseResources();
}

void PositionableAudioSourceImpl::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    auto* buffer = info.buffer;

    if (buffer == nullptr || info.numSamples <= 0)
        return;

    // The requested region is silenced before it is filled. The whole buffer is cleared at once
    // when the region covers it, otherwise only the region is cleared, channel by channel.
    if (! buffer->hasBeenCleared())
    {
        if (info.startSample == 0 && info.numSamples == buffer->getNumSamples())
            buffer->clear();
        else
            for (int ch = 0; ch < buffer->getNumChannels(); ++ch)
                buffer->clear (ch, info.startSample, info.numSamples);
    }

    // Example: 300 samples with a block size of 128 are read as 128, 128 and 44.
    for (int done = 0; done < info.numSamples;)
    {
        const auto n = juce::jmin (blockSize, info.numSamples - done);
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer, info.startSample + done, n));
        done += n;
    }
}

void PositionableAudioSourceImpl::setNextReadPosition (juce::int64 newPosition)
{
    source.setNextReadPosition (newPosition);
}

juce::int64 PositionableAudioSourceImpl::getNextReadPosition() const
{
    return source.getNextReadPosition();
}

juce::int64 PositionableAudioSourceImpl::getTotalLength() const
{
    return reader != nullptr ? reader->getLength() : 0;
}

double PositionableAudioSourceImpl::getSampleRate() const
{
    return reader != nullptr ? (double) reader->getSampleRate() : 0.0;
}
} // namespace common
