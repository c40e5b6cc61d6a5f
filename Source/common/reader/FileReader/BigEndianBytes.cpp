/*
 * Reads a byte block from a stream, clamped to what the stream holds from the offset. Big-endian
 * unsigned fields are then read from the block, and any field reaching past its end gives 0.
 */
#include "common/reader/FileReader/BigEndianBytes.h"

namespace sndxfrm
{
BigEndianBytes BigEndianBytes::read (juce::InputStream& stream, juce::int64 offset, juce::int64 size)
{
    BigEndianBytes result;

    if (offset < 0 || size <= 0)
        return result;

    // Never allocate more than the stream can deliver from that offset.
    const auto total = stream.getTotalLength();

    // With a total length of 100, offset 90 and size 50, the size becomes 10. An offset past the
    // end leaves 0, which gives an empty block.
    if (total >= 0)
        size = juce::jmin (size, juce::jmax ((juce::int64) 0, total - offset));

    // The limit of int is there because the read call takes an int count.
    if (size <= 0 || size > (juce::int64) std::numeric_limits<int>::max() || ! stream.setPosition (offset))
        return result;

    result.data.setSize ((size_t) size);
    const auto got = stream.read (result.data.getData(), (int) size);
    // A short read shrinks the block to the bytes that arrived, and a negative result empties it.
    result.data.setSize ((size_t) juce::jmax (0, got));
    return result;
}

uint8_t BigEndianBytes::u8 (size_t offset) const noexcept
{
    return contains (offset, 1) ? getData()[offset] : 0;
}

uint16_t BigEndianBytes::u16 (size_t offset) const noexcept
{
    if (! contains (offset, 2))
        return 0;

    const auto* p = getData() + offset;
    // Bytes 0x12 0x34 give 0x1234.
    return (uint16_t) ((p[0] << 8) | p[1]);
}

uint32_t BigEndianBytes::u24 (size_t offset) const noexcept
{
    if (! contains (offset, 3))
        return 0;

    const auto* p = getData() + offset;
    return ((uint32_t) p[0] << 16) | ((uint32_t) p[1] << 8) | p[2];
}

uint32_t BigEndianBytes::u32 (size_t offset) const noexcept
{
    if (! contains (offset, 4))
        return 0;

    const auto* p = getData() + offset;
    return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | p[3];
}

uint64_t BigEndianBytes::u64 (size_t offset) const noexcept
{
    if (! contains (offset, 8))
        return 0;

    // Both halves are bounds-checked already, so composing two u32 reads is exact.
    return ((uint64_t) u32 (offset) << 32) | u32 (offset + 4);
}
} // namespace sndxfrm
