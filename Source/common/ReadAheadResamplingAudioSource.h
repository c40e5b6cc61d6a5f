#pragma once

#include "common/AudioBlockQueue.h"
#include "common/AudioReadAheadThread.h"
#include "common/QueuedAudioSource.h"
#include "common/SoxrResamplingAudioSource.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace common::AudioFileToolsImpl
{
/** Resamples its input with libsoxr, reading the input ahead on a thread of
    its own and resampling the first channel on the calling thread while the
    other channels are resampled ahead, each on a thread of its own: the
    resampler is most of the work of a conversion, and its channels are
    independent. The threads only meet at bounded queues, so none waits for
    another block by block.

    Each channel's resampler sees exactly the input's sequence of frames and
    is read in blocks that do not change its output, so the output is that of
    one resampler reading the input directly. Should a thread not start, its
    work falls back to the calling thread.
*/
class ReadAheadResamplingAudioSource : public juce::AudioSource
{
public:
    /** The input, at sourceSampleRate, is not owned and must outlive this
        source. It is read in blocks of framesReadAhead frames, at most
        blocksReadAhead ahead. */
    ReadAheadResamplingAudioSource (juce::AudioSource& input, int numChannels, double sourceSampleRate, int framesReadAhead, int blocksReadAhead);
    ~ReadAheadResamplingAudioSource() override;

    /** Prepares the resamplers for the output rate and starts reading the
        input. Only once: the input has by then been read beyond what was
        delivered. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Stops the threads and releases the resamplers and the input. */
    void releaseResources() override;

    /** Asks the resamplers for the block, in pieces of at most the prepared size. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    /** One channel's way from the read-ahead thread through its resampler,
        and for the channels after the first, on through a thread of its own
        that resamples ahead into the output queue. */
    struct Lane
    {
        Lane (int framesPerBlock, int numBlocks);

        AudioBlockQueue input;
        QueuedAudioSource queuedInput;
        SoxrResamplingAudioSource resampler;
        AudioBlockQueue output;
        QueuedAudioSource queuedOutput;
        AudioReadAheadThread resamplingAhead;
        bool ahead = false;             // resampled on its own thread
        juce::AudioBuffer<float> spare; // output of a channel the caller's buffer lacks
    };

    juce::AudioSource& input;
    const int numChannels;
    const double sourceRate;
    std::vector<std::unique_ptr<Lane>> lanes;
    std::unique_ptr<AudioReadAheadThread> readAhead;
    std::unique_ptr<SoxrResamplingAudioSource> direct; // without the read-ahead thread
    int pieceSize = 0;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE (ReadAheadResamplingAudioSource)
};
} // namespace common::AudioFileToolsImpl
