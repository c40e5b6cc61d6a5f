#pragma once

#include "common/reader/FileReader/FileReader.h"
#include "common/reader/FileReader/Mp4BoxWalker.h"

namespace sndxfrm
{
/** Builds the packet map of an MP4 track, either from the sample tables of a
    whole file ("stts", "stsc", "stsz", "stco"/"co64") or from the "tfhd" and
    "trun" boxes of a fragmented one. Every entry is checked against the file:
    a table that runs out, a packet that would lie beyond the end of the file
    or a count that would overflow ends the map where it is.
*/
class Mp4FrameMapBuilder
{
public:
    explicit Mp4FrameMapBuilder (juce::InputStream& stream);

    /** With deltaShift 1 every sample delta is doubled (SBR output rate). */
    void buildFromSampleTables (const std::vector<Mp4AtomInfo>& map, int deltaShift = 0);

    void buildFromFragments (const Mp4BoxWalker::FragmentMaps& fragments);

    std::vector<FileReader::FrameInfo>& getFrames() noexcept { return frames; }
    uint32_t getLargestPacketSize() const noexcept { return largestSize; }
    uint32_t getLargestPacketDuration() const noexcept { return largestDuration; }

    /** Sum of the packet durations, in samples. */
    juce::int64 getTotalDuration() const noexcept { return nextFirstSample; }

    /** No map of ours can usefully hold more packets than this. */
    static constexpr size_t maxFrames = 1u << 22;

private:
    bool append (juce::int64 offset, uint32_t size, uint32_t duration);

    juce::InputStream& stream;
    const juce::int64 streamLength;
    juce::int64 dataStart = 0; // where packets may lie: the file, or a fragment's media data
    juce::int64 dataEnd = 0;
    std::vector<FileReader::FrameInfo> frames;
    uint32_t largestSize = 0;
    uint32_t largestDuration = 0;
    juce::int64 nextFirstSample = 0;

    JUCE_DECLARE_NON_COPYABLE (Mp4FrameMapBuilder)
};
} // namespace sndxfrm
