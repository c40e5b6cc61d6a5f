/*
 * Reads the leading fields of an AudioSpecificConfig, most significant bit first, through a reader
 * that returns zeros and sets a flag instead of running past the buffer. parse resets every field,
 * reads the core type, rate and channel configuration, follows explicit SBR and parametric stereo
 * signalling, skips the general-audio fields it knows, and then looks for the backward-compatible
 * extension signalling.
 */
#include "common/reader/FileReader/AacAudioSpecificConfig.h"

#include <iterator>

namespace sndxfrm
{
namespace
{
    /** MSB-first bit reader that reports running past the end instead of reading it. */
    class BitReader
    {
    public:
        BitReader (const uint8_t* d, size_t s) noexcept
            : data (d)
            , bits (s * 8)
        {
        }

        uint32_t read (int count) noexcept
        {
            uint32_t value = 0;

            for (int i = 0; i < count; ++i)
            {
                // Once past the end every later read also returns 0 and the flag stays set, so
                // callers may check failed once after several reads.
                if (pos >= bits)
                {
                    overrun = true;
                    return 0;
                }

                value = (value << 1) | ((uint32_t) (data[pos >> 3] >> (7 - (int) (pos & 7))) & 1u);
                ++pos;
            }

            return value;
        }

        size_t left() const noexcept { return bits - pos; }
        bool failed() const noexcept { return overrun; }

    private:
        const uint8_t* data;
        size_t bits;
        size_t pos = 0;
        bool overrun = false;
    };

    int readObjectType (BitReader& reader) noexcept
    {
        const auto type = (int) reader.read (5);
        // Escape value: 31 means six more bits follow, added to 32, so 31 then 000111 gives 39.
        return type == 31 ? 32 + (int) reader.read (6) : type;
    }

    int readSampleRate (BitReader& reader) noexcept
    {
        const auto index = (int) reader.read (4);
        // Index 15 means the rate follows as a literal 24-bit value.
        return index == 15 ? (int) reader.read (24) : AacAudioSpecificConfig::getSampleRateForIndex (index);
    }

    bool hasGaSpecificConfig (int type) noexcept
    {
        switch (type)
        {
            case 1:
            case 2:
            case 3:
            case 4:
            case 6:
            case 7:
            case 17:
            case 19:
            case 20:
            case 21:
            case 22:
            case 23:
                return true;
            default:
                return false;
        }
    }
} // namespace

int AacAudioSpecificConfig::getSampleRateForIndex (int index) noexcept
{
    static constexpr int rates[] = { 96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350 };
    return index >= 0 && index < (int) std::size (rates) ? rates[index] : 0;
}

bool AacAudioSpecificConfig::parse (const uint8_t* data, size_t size) noexcept
{
    *this = {};

    // Example: bytes 0x12 0x10 give the bits 00010, 0100 and 0010, that is object type 2, rate
    // index 4 (44100) and channel configuration 2.
    if (data == nullptr || size < 2)
        return false;

    BitReader reader (data, size);
    objectType = readObjectType (reader);
    sampleRate = readSampleRate (reader);
    channelConfiguration = (int) reader.read (4);

    int extensionType = 0;

    if (objectType == 5 || objectType == 29)
    {
        // Explicit hierarchical signalling: the SBR rate comes first, then the core type.
        extensionType = 5;
        sbrPresent = true;
        psPresent = objectType == 29;
        extensionSampleRate = readSampleRate (reader);
        objectType = readObjectType (reader);

        if (objectType == 22)
            reader.read (4);
    }

    // A reserved rate index gets 0 from the table, so such a config is refused, as is one that
    // runs out of bits.
    if (reader.failed() || sampleRate <= 0)
        return false;

    if (hasGaSpecificConfig (objectType))
    {
        reader.read (1); // frame length flag

        if (reader.read (1) != 0) // depends on core coder
            reader.read (14);

        const auto extensionFlag = reader.read (1);

        // A program config element cannot be skipped cheaply; nothing of the
        // backward-compatible signalling can follow it reliably.
        if (channelConfiguration == 0)
            return ! reader.failed();

        if (objectType == 6 || objectType == 20)
            reader.read (3);

        if (extensionFlag != 0)
        {
            if (objectType == 22)
                reader.read (16);
            else if (objectType == 17 || objectType == 19 || objectType == 20 || objectType == 23)
                reader.read (3);

            reader.read (1);
        }
    }
    else
    {
        // Other object types keep only the core fields read so far.
        return true;
    }

    if (objectType == 17 || (objectType >= 19 && objectType <= 27) || objectType == 39)
    {
        const auto epConfig = reader.read (2);

        // For these epConfig values nothing further is parsed, so the result rests on the fields
        // read so far.
        if (epConfig == 2 || epConfig == 3)
            return ! reader.failed();
    }

    if (reader.failed())
        return false;

    // Backward-compatible signalling appended after the core configuration.
    if (extensionType != 5 && reader.left() >= 16 && reader.read (11) == 0x2b7)
    {
        extensionType = readObjectType (reader);

        if (extensionType == 5 && reader.read (1) != 0)
        {
            sbrPresent = true;
            extensionSampleRate = readSampleRate (reader);

            if (reader.left() >= 12 && reader.read (11) == 0x548)
                psPresent = reader.read (1) != 0;
        }

        // A truncated extension drops only the SBR and parametric stereo findings; the core fields
        // stay valid and parse still succeeds.
        if (reader.failed())
        {
            sbrPresent = psPresent = false;
            extensionSampleRate = 0;
        }
    }

    return true;
}
} // namespace sndxfrm
