#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace common::AudioFileToolsImpl
{
/** A bounded first-in first-out hand-over of audio blocks between two threads.

    A fixed set of blocks is made up front and circulates: the producer takes an
    empty block, fills it and pushes it; the consumer pops it, uses it and gives
    it back. Memory stays constant however long the stream, and a producer that
    runs ahead waits for the consumer instead of piling up blocks.
*/
class AudioBlockQueue
{
public:
    struct Block
    {
        juce::AudioBuffer<float> buffer;
        int numFrames = 0; // frames of the buffer that hold audio
    };

    AudioBlockQueue (int numChannels, int framesPerBlock, int numBlocks);
    ~AudioBlockQueue();

    /** Producer: waits for an empty block; null once the queue is aborted. */
    Block* acquireEmpty();

    /** Producer: hands a filled block over to the consumer. */
    void pushFilled (Block* block);

    /** Producer: no more blocks will come; the consumer drains what is queued. */
    void finish();

    /** Consumer: waits for the next filled block; null when the producer has
        finished and everything has been popped, or when the queue is aborted. */
    Block* popFilled();

    /** Consumer: gives a used block back to the producer. */
    void releaseEmpty (Block* block);

    /** Either side: stops the hand-over at once and wakes every waiting side. */
    void abort();

    bool isAborted() const;

    int getFramesPerBlock() const noexcept { return framesPerBlock; }
    int getNumChannels() const noexcept { return numChannels; }

private:
    const int numChannels, framesPerBlock;
    std::vector<std::unique_ptr<Block>> blocks;
    std::deque<Block*> empty, filled;
    bool finished = false, aborted = false;

    mutable std::mutex mutex;
    std::condition_variable emptyAvailable, filledAvailable;

    JUCE_DECLARE_NON_COPYABLE (AudioBlockQueue)
};
} // namespace common::AudioFileToolsImpl
