/*
 * Parses an AIFF or AIFC header and hands the sample range to the PCM base class. It checks the
 * FORM header, then walks bytePosition chunk by chunk to COMM for channels, bits and the 80-bit
 * rate. Only a narrow set of formats is accepted. The AIFC compression type picks the byte order.
 * The walk then goes on to SSND, whose data start and length go to setSampleData.
 */
#include "common/reader/FileReader/FileReadAiff.h"

#include <cmath>

namespace sndxfrm
{
namespace
{
    /** Walks from position to the chunk with the id; a zero first byte is a pad
        byte and is stepped over. False when the data runs out. */
    bool findChunk (juce::InputStream& stream, juce::int64& position, const char* id, uint32_t& size)
    {
        // The walk ends only on a match or when an 8-byte read fails, so a truncated file returns
        // false.
        for (;;)
        {
            uint8_t raw[8];

            if (! AbstractFileReadPcm::readAt (stream, position, raw, 8))
                return false;

            if (raw[0] == 0)
            {
                ++position;
                continue;
            }

            size = juce::ByteOrder::bigEndianInt (raw + 4);

            if (std::memcmp (raw, id, 4) == 0)
                return true;

            position += 8 + (juce::int64) size;
        }
    }

    /** An 80-bit IEEE 754 extended value as a double. */
    double extendedToDouble (const uint8_t* p) noexcept
    {
        // The mantissa holds an explicit leading bit and the exponent is biased by 16383. For
        // 44100, exponent 0x400E and mantissa 0xAC44 << 48 give 0xAC44 times 2^(16398 - 16446 +
        // 48), which is 44100.
        const auto exponent = (int) (((p[0] & 0x7f) << 8) | p[1]);
        uint64_t mantissa = 0;

        for (int i = 0; i < 8; ++i)
            mantissa = (mantissa << 8) | p[2 + i];

        if (exponent == 0 && mantissa == 0)
            return 0.0;

        // Infinities and NaNs both come back as infinity, which the caller rejects.
        if (exponent == 0x7fff)
            return std::numeric_limits<double>::infinity();

        const auto value = std::ldexp ((double) mantissa, exponent - 16383 - 63);
        return (p[0] & 0x80) != 0 ? -value : value;
    }
} // namespace

FileReadAiff::FileReadAiff()
{
    bigEndian = true;
}

FileReadAiff::~FileReadAiff() = default;

bool FileReadAiff::analyze()
{
    if (inputStream == nullptr)
        return false;

    auto& stream = *inputStream;
    char form[12];

    if (! readAt (stream, 0, form, 12) || std::memcmp (form, "FORM", 4) != 0)
        return false;

    const bool isAifc = std::memcmp (form + 8, "AIFC", 4) == 0;

    if (! isAifc && std::memcmp (form + 8, "AIFF", 4) != 0)
        return false;

    bigEndian = true;
    bytePosition = 12;
    uint32_t size = 0;

    if (! findChunk (stream, bytePosition, "COMM", size))
        return false;

    uint8_t comm[18];

    if (! readAt (stream, bytePosition + 8, comm, 18))
        return false;

    const auto channels = juce::ByteOrder::bigEndianShort (comm);
    const auto bits = juce::ByteOrder::bigEndianShort (comm + 6);
    const auto rateValue = extendedToDouble (comm + 8);

    // Out-of-range rates (infinity, huge or negative values) are simply not ours.
    const auto rate = (std::isfinite (rateValue) && rateValue >= 0.0 && rateValue < 1.0e9) ? (int) rateValue : 0;

    if ((rate != 48000 && rate != 44100) || (channels != 1 && channels != 2) || (bits != 16 && bits != 24))
        return false;

    setPcmFormat (rate, channels, bits);

    // The compression type needs at least 22 bytes of COMM: 18 for the fixed fields plus 4.
    if (isAifc && size > 21)
    {
        char type[4];

        if (! readAt (stream, bytePosition + 8 + 18, type, 4))
        {
            fileClose();
            return false;
        }

        if (std::memcmp (type, "sowt", 4) == 0)
            bigEndian = false;
        else if (std::memcmp (type, "NONE", 4) != 0 && std::memcmp (type, "twos", 4) != 0 && std::memcmp (type, "in24", 4) != 0)
            return false;
    }

    // This skips COMM's header and body, leaving bytePosition at the next chunk.
    bytePosition += 8 + (juce::int64) size;

    if (! findChunk (stream, bytePosition, "SSND", size) || size == 0)
        return false;

    const auto totalLength = stream.getTotalLength();
    // The SSND size counts the 8 bytes of offset and block-size fields that precede the samples.
    auto dataBytes = (juce::int64) size - 8;

    // In a truncated file the data runs to the end of the file: with bytePosition 1000 and length
    // 5000, that leaves 3984 bytes.
    if (totalLength < bytePosition + 8 + (juce::int64) size)
        dataBytes = totalLength - bytePosition - 16;

    // The offset and block-size fields of "SSND" are not used: samples start right after them.
    setSampleData (bytePosition + 16, dataBytes);
    return true;
}
} // namespace sndxfrm
