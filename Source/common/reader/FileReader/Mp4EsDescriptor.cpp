/*
 * Walks the nested MPEG-4 descriptors of an "esds" payload. These are the ES descriptor, its
 * decoder configuration carrying the two bit rates, and the decoder-specific info whose bytes
 * become the AudioSpecificConfig. parse succeeds only when that last descriptor is found with a
 * non-empty body.
 */
#include "common/reader/FileReader/Mp4EsDescriptor.h"

namespace sndxfrm
{
namespace
{
    constexpr uint8_t esDescriptorTag = 3;
    constexpr uint8_t decoderConfigTag = 4;
    constexpr uint8_t decoderSpecificInfoTag = 5;
} // namespace

bool Mp4EsDescriptor::readDescriptor (const BigEndianBytes& bytes, size_t& pos, uint8_t& tag, uint32_t& size)
{
    if (! bytes.contains (pos, 2))
        return false;

    tag = bytes.u8 (pos++);
    size = 0;

    // Each size byte carries 7 bits, and its top bit says another byte follows. For example, 80 80
    // 80 22 gives 0x22 = 34; at most four bytes are read.
    for (int i = 0; i < 4; ++i)
    {
        if (! bytes.contains (pos, 1))
            return false;

        const auto b = bytes.u8 (pos++);
        size = (size << 7) | (b & 0x7fu);

        if ((b & 0x80) == 0)
            break;
    }

    return true;
}

bool Mp4EsDescriptor::parse (const BigEndianBytes& esds)
{
    audioSpecificConfig.reset();
    maxBitRate = averageBitRate = 0;

    size_t pos = 4; // version and flags
    uint8_t tag = 0;
    uint32_t size = 0;

    if (! readDescriptor (esds, pos, tag, size) || tag != esDescriptorTag || size < 20)
        return false;

    // ES_ID, then flags that announce optional fields before the decoder configuration.
    const auto flags = esds.u8 (pos + 2);
    // Skips the 2-byte ES_ID and the flag byte.
    pos += 3;

    if ((flags & 0x80) != 0) // stream dependence
        pos += 2;

    if ((flags & 0x40) != 0) // URL
        pos += 1 + (size_t) esds.u8 (pos);

    if ((flags & 0x20) != 0) // OCR stream
        pos += 2;

    if (! readDescriptor (esds, pos, tag, size) || tag != decoderConfigTag || size < 13 || ! esds.contains (pos, 13))
        return false;

    const auto configEnd = pos + size;
    // In the decoder config, the object type, stream type and 3-byte buffer size come before the
    // maximum rate at 5 and the average rate at 9.
    maxBitRate = esds.u32 (pos + 5);
    averageBitRate = esds.u32 (pos + 9);
    pos += 13;

    while (pos < configEnd && readDescriptor (esds, pos, tag, size))
    {
        if (tag == decoderSpecificInfoTag)
        {
            if (size == 0 || ! esds.contains (pos, size))
                return false;

            audioSpecificConfig.replaceAll (esds.getData() + pos, size);
            return true;
        }

        // Any other descriptor inside the decoder config is skipped by its size.
        pos += size;
    }

    return false;
}

int Mp4EsDescriptor::getReportedBitRate() const noexcept
{
    if (averageBitRate == 0 || averageBitRate > (uint32_t) std::numeric_limits<int>::max())
        return 0;

    // For example, an average of 128000 is a multiple of 32000 and is reported, while an average
    // of 131000 with a maximum of 160000 gives 0.
    if (averageBitRate == maxBitRate || averageBitRate % 32000 == 0 || averageBitRate % 80000 == 0)
        return (int) averageBitRate;

    return 0;
}
} // namespace sndxfrm
