#pragma once

#include "common/AudioBlockQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace common::AudioFileToolsImpl
{
/** An audio source that delivers the blocks another thread pushes into a
    queue, in order and whatever sizes are asked for, so the audio is exactly
    the sequence that was pushed. When the queue ends or is aborted it gives
    silence rather than waiting for ever.
*/
class QueuedAudioSource : public juce::AudioSource
{
public:
    /** The queue is not owned and must outlive this source. */
    explicit QueuedAudioSource (AudioBlockQueue& queue);
    ~QueuedAudioSource() override;

    /** Nothing to prepare: the blocks are the queue's. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Gives back a block still being read. */
    void releaseResources() override;

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    AudioBlockQueue& queue;
    AudioBlockQueue::Block* current = nullptr;
    int currentPosition = 0;

    JUCE_DECLARE_NON_COPYABLE (QueuedAudioSource)
};
} // namespace common::AudioFileToolsImpl
