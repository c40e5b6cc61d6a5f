#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace common
{
class AudioFileTools;
}

namespace common::analysis
{
/** Stereo frames of an audio file for the editing aids, read through the
    program's own readers (any format they open, checked as every input is).
    One instance belongs to one thread at a time. */
class AnalysisSource
{
public:
    /** Null when the file is not a readable audio file. */
    static std::unique_ptr<AnalysisSource> open (const juce::File& file);

    ~AnalysisSource();

    double getSampleRate() const noexcept { return sampleRate; }
    juce::int64 getLengthInFrames() const noexcept { return length; }

    /** Frames [start, start + numFrames) into a two-channel buffer of
        numFrames; frames outside the file read as silence. */
    void read (juce::int64 start, int numFrames, juce::AudioBuffer<float>& out);

    /** Frames are read in blocks of this size by the scans of the aids. */
    static constexpr int blockFrames = 32768;

private:
    struct Reader;

    AnalysisSource (std::unique_ptr<Reader> reader, double sampleRate, juce::int64 length);

    std::unique_ptr<Reader> reader;
    const double sampleRate;
    const juce::int64 length;
    juce::HeapBlock<float> interleaved;
    int interleavedCapacity = 0;

    JUCE_DECLARE_NON_COPYABLE (AnalysisSource)
};
} // namespace common::analysis
