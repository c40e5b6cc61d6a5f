#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace sndxfrm
{
/** A block of bytes read from a stream, with bounds-checked big-endian field
    access: a field that lies (partly) outside the block reads as 0, so a short
    read or a lying size turns into a zero that the caller's checks reject.
*/
class BigEndianBytes
{
public:
    BigEndianBytes() = default;

    /** Reads up to size bytes at offset; the block holds what actually arrived. */
    static BigEndianBytes read (juce::InputStream& stream, juce::int64 offset, juce::int64 size);

    size_t getSize() const noexcept { return data.getSize(); }
    const uint8_t* getData() const noexcept { return static_cast<const uint8_t*> (data.getData()); }

    bool contains (size_t offset, size_t bytes) const noexcept
    {
        return offset <= getSize() && bytes <= getSize() - offset;
    }

    uint8_t u8 (size_t offset) const noexcept;
    uint16_t u16 (size_t offset) const noexcept;
    uint32_t u24 (size_t offset) const noexcept;
    uint32_t u32 (size_t offset) const noexcept;
    uint64_t u64 (size_t offset) const noexcept;

private:
    juce::MemoryBlock data;
};
} // namespace sndxfrm
