/*
 * Declares the owning seekable source. The reader and the SndxReaderAudioSource built on it live
 * together, the block size set by prepareToPlay limits each inner read, and looping is never
 * reported.
 */
#pragma once

#include "common/PositionableAudioSource.h"
#include "common/SndxReaderAudioSource.h"

#include <memory>

namespace common
{
/** A seekable source over a reader it owns, read in pieces of the block size. */
class PositionableAudioSourceImpl : public PositionableAudioSource
{
public:
    explicit PositionableAudioSourceImpl (std::unique_ptr<sndxfrm::AbstractReader> reader);
    ~PositionableAudioSourceImpl() override;

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override;
    bool isLooping() const override { return false; }

    double getSampleRate() const override;

    int getBlockSize() const noexcept { return blockSize; }

private:
    // Declared before source, so it is constructed before the source that receives its pointer and
    // destroyed after it.
    std::unique_ptr<sndxfrm::AbstractReader> reader;
    AudioFileToolsImpl::SndxReaderAudioSource source;
    // Used until prepareToPlay supplies another size.
    int blockSize = 128;

    JUCE_DECLARE_NON_COPYABLE (PositionableAudioSourceImpl)
};
} // namespace common
