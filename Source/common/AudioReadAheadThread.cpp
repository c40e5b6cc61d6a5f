/*
 * Runs one thread that pulls audio from a single AudioSource and spreads its channels over the
 * blocks of several queues, so one read feeds several consumers. start prepares the source and
 * launches the thread. stop aborts every queue, waits for the thread and releases the source. The
 * first queue's frames per block sets the size of every read.
 */
#include "common/AudioReadAheadThread.h"

namespace common::AudioFileToolsImpl
{
AudioReadAheadThread::AudioReadAheadThread (juce::AudioSource& in, std::vector<AudioBlockQueue*> q)
    : juce::Thread ("AudioReadAhead")
    , input (in)
    , queues (std::move (q))
{
    // The read view spans all queues' channels: queues of 2 and 2 channels give a 4-channel view.
    for (auto* queue : queues)
        numChannels += queue->getNumChannels();
}

AudioReadAheadThread::~AudioReadAheadThread()
{
    stop();
}

bool AudioReadAheadThread::start (double sampleRate)
{
    // An aborted queue stays aborted, so there is no second start.
    if (started || queues.empty())
        return false;

    started = running = true;
    // The source is prepared before the thread exists, so run never reads from an unprepared
    // source.
    input.prepareToPlay (queues.front()->getFramesPerBlock(), sampleRate);

    if (startThread())
        return true;

    // started stays true, so a failed start cannot be retried on this object.
    stop();
    return false;
}

void AudioReadAheadThread::stop()
{
    if (! running)
        return;

    for (auto* queue : queues)
        queue->abort();

    // The queues are aborted first, so a run blocked in acquireEmpty wakes with null and returns;
    // otherwise this unbounded wait could hang.
    stopThread (-1);
    input.releaseResources();
    running = false;
}

void AudioReadAheadThread::run()
{
    std::vector<AudioBlockQueue::Block*> blocks (queues.size());
    std::vector<float*> channels ((size_t) numChannels);
    const auto numFrames = queues.front()->getFramesPerBlock();

    for (;;)
    {
        size_t channel = 0;

        for (size_t i = 0; i < queues.size(); ++i)
        {
            blocks[i] = queues[i]->acquireEmpty();

            // A null block means the queue was aborted; this is the only way the loop ends.
            if (blocks[i] == nullptr)
                return;

            for (int ch = 0; ch < queues[i]->getNumChannels(); ++ch)
                channels[channel++] = blocks[i]->buffer.getWritePointer (ch);
        }

        // One read fills the matching channels of every queue's block.
        juce::AudioBuffer<float> view (channels.data(), numChannels, numFrames);
        input.getNextAudioBlock (juce::AudioSourceChannelInfo (&view, 0, numFrames));

        for (size_t i = 0; i < queues.size(); ++i)
        {
            // Every block is marked full, because the loop has no end-of-input check and the
            // source is read for whole blocks.
            blocks[i]->numFrames = numFrames;
            queues[i]->pushFilled (blocks[i]);
        }
    }
}
} // namespace common::AudioFileToolsImpl
