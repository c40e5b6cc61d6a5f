#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace sndxfrm
{
/** Serves small reads at arbitrary positions from a block of the stream held
    in memory, so that frame scanners walking a file byte by byte cost one
    stream read per block instead of one per step.
*/
class StreamScanWindow
{
public:
    explicit StreamScanWindow (juce::InputStream& stream, int blockSize = 65536);

    /** Copies bytes at pos; returns how many exist there (fewer at the end). */
    int read (juce::int64 pos, uint8_t* dest, int count);

    juce::int64 getTotalLength() const noexcept { return totalLength; }

private:
    juce::InputStream& stream;
    const juce::int64 totalLength;
    juce::HeapBlock<uint8_t> block;
    const int blockSize;
    juce::int64 blockStart = -1;
    int blockFill = 0;

    JUCE_DECLARE_NON_COPYABLE (StreamScanWindow)
};
} // namespace sndxfrm
