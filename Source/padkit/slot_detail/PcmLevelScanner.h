#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace common::riff
{
class ChunkReader;
}

namespace padkit::slot_detail
{
/** Frame levels straight from the bytes of an integer PCM WAV file: the
    thumbnail's fast path for slot WAVs, which decoding through a format
    reader makes several times slower than reading the file. It accepts only
    files whose layout agrees in every respect with what the framework's reader
    made of the same file, so both paths give the same levels; anything else
    (float, 8-bit, RF64, odd block alignment) stays with the reader.

    Levels are left-justified 32-bit integers, as the framework's readers
    deliver integer samples. Frames beyond the end of a truncated file read as
    silence, as they do through the reader. Not thread-safe: the owner's
    reader lock guards it. */
class PcmLevelScanner
{
public:
    /** A scanner over the stream, or null when the file is not one it reads exactly as the reader does. */
    static std::unique_ptr<PcmLevelScanner> create (std::unique_ptr<juce::InputStream> stream, const juce::AudioFormatReader& reader);

    ~PcmLevelScanner();

    /** Makes frames [startFrame, startFrame + numFrames) current; numFrames at most maxFramesPerBlock. */
    bool loadBlock (juce::int64 startFrame, int numFrames);

    /** Widens lows and highs (one per channel) by frames [offset, offset + numFrames) of the current block. */
    void accumulate (int offset, int numFrames, int* lows, int* highs) const noexcept;

    static constexpr int maxFramesPerBlock = 65536;

private:
    PcmLevelScanner (std::unique_ptr<common::riff::ChunkReader> chunks, juce::int64 dataStart, int numChannels, int bytesPerSample);

    std::unique_ptr<common::riff::ChunkReader> chunks;
    const juce::int64 dataStart;
    const int numChannels, bytesPerSample, bytesPerFrame;
    juce::HeapBlock<char> block;

    JUCE_DECLARE_NON_COPYABLE (PcmLevelScanner)
};
} // namespace padkit::slot_detail
