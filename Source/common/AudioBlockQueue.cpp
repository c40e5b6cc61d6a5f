/*
 * Implements the bounded block hand-over with one mutex guarding both deques and both flags. Each
 * side waits on its own condition variable: the producer on emptyAvailable, the consumer on
 * filledAvailable. The vector owns every block for the queue's whole life, while the deques only
 * pass raw pointers back and forth. Notifications are sent after the lock is released, so a woken
 * thread can take the mutex at once.
 */
#include "common/AudioBlockQueue.h"

namespace common::AudioFileToolsImpl
{
AudioBlockQueue::AudioBlockQueue (int channels, int frames, int numBlocks)
    : numChannels (juce::jmax (1, channels))
    , framesPerBlock (juce::jmax (1, frames))
{
    // At least one block is always made: a count of 0 still yields one block, so acquireEmpty can
    // ever return.
    for (int i = 0; i < juce::jmax (1, numBlocks); ++i)
    {
        auto block = std::make_unique<Block>();
        block->buffer.setSize (numChannels, framesPerBlock);
        // The raw pointer stays valid after the move below, because moving the unique_ptr does not
        // move the Block it owns.
        empty.push_back (block.get());
        blocks.push_back (std::move (block));
    }
}

AudioBlockQueue::~AudioBlockQueue() = default;

AudioBlockQueue::Block* AudioBlockQueue::acquireEmpty()
{
    std::unique_lock<std::mutex> lock (mutex);
    emptyAvailable.wait (lock, [this]
                         { return aborted || ! empty.empty(); });

    if (aborted)
        return nullptr;

    auto* block = empty.front();
    empty.pop_front();
    return block;
}

void AudioBlockQueue::pushFilled (Block* block)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        filled.push_back (block);
    }

    filledAvailable.notify_one();
}

void AudioBlockQueue::finish()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        finished = true;
    }

    filledAvailable.notify_all();
}

AudioBlockQueue::Block* AudioBlockQueue::popFilled()
{
    std::unique_lock<std::mutex> lock (mutex);
    filledAvailable.wait (lock, [this]
                          { return aborted || finished || ! filled.empty(); });

    // Abort wins over queued blocks. After finish, blocks still queued keep coming out, and null
    // is returned only once the deque is drained.
    if (aborted || filled.empty())
        return nullptr;

    auto* block = filled.front();
    filled.pop_front();
    return block;
}

void AudioBlockQueue::releaseEmpty (Block* block)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        empty.push_back (block);
    }

    emptyAvailable.notify_one();
}

void AudioBlockQueue::abort()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        aborted = true;
    }

    emptyAvailable.notify_all();
    filledAvailable.notify_all();
}

bool AudioBlockQueue::isAborted() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return aborted;
}
} // namespace common::AudioFileToolsImpl
