/*
 * Copies frames out of the blocks that the queue's popFilled hands over. The block being read and
 * the position in it are kept between calls, so one block can serve several requests. Each
 * finished block goes back through releaseEmpty.
 */
#include "common/QueuedAudioSource.h"

namespace common::AudioFileToolsImpl
{
QueuedAudioSource::QueuedAudioSource (AudioBlockQueue& q)
    : queue (q)
{
}

QueuedAudioSource::~QueuedAudioSource()
{
    releaseResources();
}

void QueuedAudioSource::prepareToPlay (int, double)
{
}

void QueuedAudioSource::releaseResources()
{
    if (current != nullptr)
        queue.releaseEmpty (current);

    current = nullptr;
    currentPosition = 0;
}

void QueuedAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    auto* buffer = info.buffer;

    if (buffer == nullptr || info.numSamples <= 0)
        return;

    int done = 0;

    while (done < info.numSamples)
    {
        if (current == nullptr)
        {
            current = queue.popFilled();
            currentPosition = 0;

            // With no block to read, the rest of the region becomes silence and the call ends.
            if (current == nullptr)
            {
                buffer->clear (info.startSample + done, info.numSamples - done);
                return;
            }
        }

        // Example: with a 512-frame block read up to position 400 and 300 samples requested, 112
        // come from this block and the other 188 from the next one.
        const auto n = juce::jmin (info.numSamples - done, current->numFrames - currentPosition);
        const auto channels = juce::jmin (buffer->getNumChannels(), current->buffer.getNumChannels());

        for (int ch = 0; ch < channels; ++ch)
            buffer->copyFrom (ch, info.startSample + done, current->buffer, ch, currentPosition, n);

        // Output channels that the block does not have are silenced.
        for (int ch = channels; ch < buffer->getNumChannels(); ++ch)
            buffer->clear (ch, info.startSample + done, n);

        done += n;
        currentPosition += n;

        if (currentPosition >= current->numFrames)
        {
            queue.releaseEmpty (current);
            current = nullptr;
        }
    }
}
} // namespace common::AudioFileToolsImpl
