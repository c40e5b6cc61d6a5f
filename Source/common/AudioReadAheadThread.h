#pragma once

#include "common/AudioBlockQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace common::AudioFileToolsImpl
{
/** Reads an audio source ahead on a thread of its own and deals its channels
    out over one or more queues in order: the first queue takes the first
    channels, the next one the following channels, and so on. Several
    consumers can thus work on different channels of the same audio at once.

    The input is read strictly in sequence, one queue block at a time, and has
    no end of its own (a reader gives silence past its last frame): reading
    goes on, at most a queue's worth ahead of the slowest consumer, until
    stop() or destruction. Only this thread touches the input while it runs.
*/
class AudioReadAheadThread : private juce::Thread
{
public:
    /** Neither the input nor the queues are owned; all must outlive this
        object, and the queues must have blocks of the same size. */
    AudioReadAheadThread (juce::AudioSource& input, std::vector<AudioBlockQueue*> queues);

    /** Stops reading. */
    ~AudioReadAheadThread() override;

    /** Prepares the input for the queues' block size and starts reading;
        false when the thread cannot start. Starts only once. */
    bool start (double sampleRate);

    /** Aborts the queues, waits for the thread and releases the input. */
    void stop();

private:
    void run() override;

    juce::AudioSource& input;
    std::vector<AudioBlockQueue*> queues;
    int numChannels = 0;
    bool started = false, running = false;

    JUCE_DECLARE_NON_COPYABLE (AudioReadAheadThread)
};
} // namespace common::AudioFileToolsImpl
