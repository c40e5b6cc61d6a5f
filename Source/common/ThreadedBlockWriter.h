#pragma once

#include "common/AudioBlockQueue.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <vector>

namespace common::AudioFileToolsImpl
{
/** Hands blocks of audio to an audio format writer on a thread of its own, so
    that encoding and disk writes overlap with the work that produces the audio.

    Blocks are written in the order they were queued, exactly as a direct call
    of writeFromAudioSampleBuffer would write them. At most the given number of
    blocks is in flight: a producer that runs ahead waits. Should the thread
    not start, each block is written when it is queued.
*/
class ThreadedBlockWriter : private juce::Thread
{
public:
    ThreadedBlockWriter (std::unique_ptr<juce::AudioFormatWriter> writer, int framesPerBlock, int numBlocks);

    /** Abandons whatever is still queued and deletes the writer. */
    ~ThreadedBlockWriter() override;

    /** An empty block to fill, waiting while all blocks are queued; null once a
        write has failed. */
    AudioBlockQueue::Block* getBlockToFill();

    /** Queues a block obtained from getBlockToFill(), its numFrames set. */
    void write (AudioBlockQueue::Block* block);

    /** Waits until every queued block is written, then deletes the writer, which
        completes and closes the file. False when any write failed. */
    bool finish();

private:
    void run() override;
    bool writeBlock (const AudioBlockQueue::Block& block);

    std::unique_ptr<juce::AudioFormatWriter> writer;
    AudioBlockQueue queue;
    juce::HeapBlock<int> integers;
    std::vector<const int*> channels;
    std::atomic<bool> failed{ false };
    bool threaded = false;

    JUCE_DECLARE_NON_COPYABLE (ThreadedBlockWriter)
};
} // namespace common::AudioFileToolsImpl
