/*
 * Holds one block of the stream in memory and serves reads from it. The block is refilled at the
 * requested position whenever a read falls outside it, while reads larger than the block bypass it
 * and go straight to the stream.
 */
#include "common/reader/FileReader/StreamScanWindow.h"

namespace sndxfrm
{
StreamScanWindow::StreamScanWindow (juce::InputStream& s, int size)
    : stream (s)
    , totalLength (juce::jmax ((juce::int64) 0, s.getTotalLength()))
    , block ((size_t) size)
    , blockSize (size)
{
}

int StreamScanWindow::read (juce::int64 pos, uint8_t* dest, int count)
{
    if (pos < 0 || count <= 0 || pos >= totalLength)
        return 0;

    // Clamped to the end of the stream, so a read of 100 bytes starting 10 bytes before the end
    // asks for 10.
    count = (int) juce::jmin ((juce::int64) count, totalLength - pos);

    if (count > blockSize)
    {
        stream.setPosition (pos);
        return juce::jmax (0, stream.read (dest, count));
    }

    // The block is refilled starting at pos, so a forward scan pays one stream read per blockSize
    // bytes.
    if (blockStart < 0 || pos < blockStart || pos + count > blockStart + blockFill)
    {
        blockStart = pos;
        blockFill = stream.setPosition (pos) ? juce::jmax (0, stream.read (block.get(), blockSize)) : 0;
    }

    const auto available = (int) juce::jmin ((juce::int64) count, blockStart + blockFill - pos);

    if (available <= 0)
        return 0;

    memcpy (dest, block.get() + (pos - blockStart), (size_t) available);
    return available;
}
} // namespace sndxfrm
