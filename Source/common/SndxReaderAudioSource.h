#pragma once

#include "common/reader/AbstractReader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace common::AudioFileToolsImpl
{
/** An audio source that reads a reader's frames sequentially from a position. */
class SndxReaderAudioSource : public juce::AudioSource
{
public:
    /** The reader is not owned. */
    explicit SndxReaderAudioSource (sndxfrm::AbstractReader* reader);
    ~SndxReaderAudioSource() override;

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;

    /** Fills the block from the next read position. A request larger than the
        prepared size is read in pieces, so the buffer is never overrun. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    void setNextReadPosition (juce::int64 position) noexcept { nextReadPosition = position; }
    juce::int64 getNextReadPosition() const noexcept { return nextReadPosition; }

    sndxfrm::AbstractReader* getReader() const noexcept { return reader; }

private:
    sndxfrm::AbstractReader* reader;
    juce::int64 nextReadPosition = 0;
    std::vector<sndxfrm::Float2> readBuffer;

    JUCE_DECLARE_NON_COPYABLE (SndxReaderAudioSource)
};
} // namespace common::AudioFileToolsImpl
