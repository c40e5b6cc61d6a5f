#pragma once

#include "common/AudioBlockQueue.h"
#include "common/AudioReadAheadThread.h"
#include "common/QueuedAudioSource.h"
#include "common/SoxrResamplingAudioSource.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace common::AudioFileToolsImpl
{
/** A SoxrResamplingAudioSource whose input is read ahead on a thread of its
    own, so that decoding and resampling overlap. The resampler sees exactly
    the input's sequence of frames, so its output is that of a resampler
    reading the input directly. Should the reading thread not start, the
    resampler does read the input directly.
*/
class ReadAheadResamplingAudioSource : public juce::AudioSource
{
public:
    /** The input, at sourceSampleRate, is not owned and must outlive this
        source. It is read in blocks of framesReadAhead frames, at most
        blocksReadAhead ahead. */
    ReadAheadResamplingAudioSource (juce::AudioSource& input, int numChannels, double sourceSampleRate, int framesReadAhead, int blocksReadAhead);
    ~ReadAheadResamplingAudioSource() override;

    /** Prepares the resampler for the output rate and starts reading the
        input. Only once: the input has by then been read beyond what was
        delivered. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Stops reading and releases the resampler and the input. */
    void releaseResources() override;

    /** Asks the resampler for the block, in pieces of at most the prepared size. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    juce::AudioSource& input;
    const int numChannels;
    const double sourceRate;
    AudioBlockQueue queue;
    QueuedAudioSource queuedInput;
    AudioReadAheadThread readAhead;
    std::unique_ptr<SoxrResamplingAudioSource> resampler;
    int pieceSize = 0;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE (ReadAheadResamplingAudioSource)
};
} // namespace common::AudioFileToolsImpl
