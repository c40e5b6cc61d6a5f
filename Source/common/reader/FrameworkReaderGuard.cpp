/*
 * Inspects a WAV or AIFF header before the framework's reader gets the stream. mayOpen picks
 * checkWav or checkAiff by the format's name, then puts the stream back where it found it whatever
 * the result. Each check walks the chunk list to the format chunk, which must appear within the
 * first 64 chunks. That chunk must state one or two channels, a rate from 1 kHz to 768 kHz, an
 * accepted bit depth and an encoding the framework handles. maxPlausibleLength bounds the frame
 * count of an opened reader by the file size.
 */
#include "common/reader/FrameworkReaderGuard.h"

namespace sndxfrm
{
namespace
{
    constexpr int maxFrameworkChannels = 2;
    constexpr double minRate = 1000.0, maxRate = 768000.0;
    // Chunks before the format chunk are skipped; a real file has a handful.
    constexpr int maxChunksBeforeFormat = 64;
    // Lossless compression of silence reaches a few thousand frames a byte.
    constexpr juce::int64 maxFramesPerCompressedByte = 4096;

    bool isFormat (const juce::AudioFormat& format, const char* name)
    {
        // Formats are recognised by their display name, so only the exact names "WAV file" and
        // "AIFF file" get a header check.
        return format.getFormatName() == juce::String (name);
    }

    /** The 80-bit extended float of an AIFF rate, big-endian. */
    double extendedToDouble (const juce::uint8* b)
    {
        // The sign bit is stripped; the 15-bit exponent is biased by 16383, and the 64-bit
        // mantissa has its binary point after the top bit, hence the extra 63. For 44100 Hz,
        // exponent 16398 and mantissa 0xAC44 << 48 give 0xAC44 × 2^48 × 2^-48 = 44100.
        const auto exponent = ((b[0] & 0x7f) << 8) | b[1];
        juce::uint64 mantissa = 0;

        for (int i = 2; i < 10; ++i)
            mantissa = (mantissa << 8) | b[i];

        // An all-zero value gives 0, which the rate range then rejects.
        if (exponent == 0 && mantissa == 0)
            return 0.0;

        const auto value = std::ldexp ((double) mantissa, exponent - 16383 - 63);
        return (b[0] & 0x80) != 0 ? -value : value;
    }
} // namespace

bool FrameworkReaderGuard::mayOpen (const juce::AudioFormat& format, juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    bool ok = true;

    if (isFormat (format, "WAV file"))
        ok = checkWav (stream);
    else if (isFormat (format, "AIFF file"))
        ok = checkAiff (stream);

    stream.setPosition (start);
    return ok;
}

bool FrameworkReaderGuard::checkWav (juce::InputStream& in)
{
    char id[4];

    if (in.read (id, 4) != 4 || (memcmp (id, "RIFF", 4) != 0 && memcmp (id, "RF64", 4) != 0))
        return false;

    // The RIFF size is read and ignored; only the chunk sizes drive the walk.
    in.readInt();

    if (in.read (id, 4) != 4 || memcmp (id, "WAVE", 4) != 0)
        return false;

    for (int i = 0; i < maxChunksBeforeFormat; ++i)
    {
        if (in.read (id, 4) != 4)
            return false;

        const auto size = (juce::uint32) in.readInt();

        if (memcmp (id, "fmt ", 4) != 0)
        {
            // Chunks are word aligned, so an odd size skips one pad byte: a 7-byte chunk advances
            // 8. A failed seek or an exhausted stream fails the check.
            if (! in.setPosition (in.getPosition() + size + (size & 1)) || in.isExhausted())
                return false;

            continue;
        }

        if (size < 16)
            return false;

        const auto tag = (juce::uint16) in.readShort();
        const auto channels = (int) (juce::uint16) in.readShort();
        const auto rate = (double) (juce::uint32) in.readInt();
        in.readInt(); // bytes per second: informational
        const auto blockAlign = (int) (juce::uint16) in.readShort();
        const auto bits = (int) (juce::uint16) in.readShort();

        // The rate is whole hertz from a 32-bit field, so 44100 passes, while anything under 1000
        // or over 768000 fails, as does a third channel.
        if (channels < 1 || channels > maxFrameworkChannels || rate < minRate || rate > maxRate)
            return false;

        if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 64)
            return false;

        // blockAlign must match exactly: 2 channels of 24 bits need 6 bytes per frame, and any
        // other value is rejected.
        if (blockAlign != channels * bits / 8)
            return false;

        // 0xfffe is the extensible format, whose extension makes the chunk at least 40 bytes.
        // Otherwise only tag 1 (integer PCM) and tag 3 (float) pass.
        if (tag == 0xfffe)
        {
            if (size < 40)
                return false;

            in.readShort(); // extension size
            in.readShort(); // valid bits
            const auto mask = (juce::uint32) in.readInt();

            // Only the 18 defined speaker positions, one per channel (or none).
            if (mask != 0 && (mask >= (1u << 18) || juce::countNumberOfBits (mask) != channels))
                return false;
        }
        else if (tag != 1 && tag != 3)
        {
            return false;
        }

        // A header read past the end of the stream fails even when its fields looked valid.
        return ! in.isExhausted();
    }

    // No format chunk turned up among the first 64 chunks.
    return false;
}

bool FrameworkReaderGuard::checkAiff (juce::InputStream& in)
{
    char id[4];

    if (in.read (id, 4) != 4 || memcmp (id, "FORM", 4) != 0)
        return false;

    // The FORM size is read and ignored; only the chunk sizes drive the walk.
    in.readIntBigEndian();

    if (in.read (id, 4) != 4 || (memcmp (id, "AIFF", 4) != 0 && memcmp (id, "AIFC", 4) != 0))
        return false;

    // AIFC adds a four-character compression type after the rate, hence its 22-byte minimum below.
    const bool compressed = memcmp (id, "AIFC", 4) == 0;

    for (int i = 0; i < maxChunksBeforeFormat; ++i)
    {
        if (in.read (id, 4) != 4)
            return false;

        const auto size = (juce::uint32) in.readIntBigEndian();

        if (memcmp (id, "COMM", 4) != 0)
        {
            if (! in.setPosition (in.getPosition() + size + (size & 1)) || in.isExhausted())
                return false;

            continue;
        }

        if (size < 18 || (compressed && size < 22))
            return false;

        const auto channels = (int) (juce::uint16) in.readShortBigEndian();
        in.readIntBigEndian(); // frames: capped against the file later
        const auto bits = (int) (juce::uint16) in.readShortBigEndian();
        juce::uint8 rateBytes[10];

        if (in.read (rateBytes, 10) != 10)
            return false;

        const auto rate = extendedToDouble (rateBytes);

        // Negative rates from the sign bit and infinite ones from a huge exponent both fall
        // outside the range.
        if (channels < 1 || channels > maxFrameworkChannels || ! (rate >= minRate && rate <= maxRate))
            return false;

        // Unlike the WAV check, a depth of 64 bits is not accepted here.
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;

        if (compressed)
        {
            char type[4];

            if (in.read (type, 4) != 4)
                return false;

            // The encodings the framework's reader knows; the rest is the system reader's.
            const auto isType = [&type] (const char* t)
            { return memcmp (type, t, 4) == 0; };

            // Uncompressed integer samples in either byte order (NONE, twos, sowt) pass, and
            // 32-bit float passes only when the stated depth is 32.
            if (! (isType ("NONE") || isType ("sowt") || isType ("twos") || ((isType ("fl32") || isType ("FL32")) && bits == 32)))
                return false;
        }

        return ! in.isExhausted();
    }

    return false;
}

juce::int64 FrameworkReaderGuard::maxPlausibleLength (const juce::AudioFormat& format, const juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    if (isFormat (format, "WAV file") || isFormat (format, "AIFF file"))
    {
        // PCM frames cannot outnumber the file's bytes over the frame size, with bits rounded up
        // to whole bytes. A 10 MiB stereo 16-bit file is bounded at 2,621,440 frames, and a reader
        // reporting no channels gets 0.
        const auto frameBytes = (juce::int64) reader.numChannels * (juce::int64) ((reader.bitsPerSample + 7) / 8);
        return frameBytes > 0 ? fileBytes / frameBytes : 0;
    }

    // Other formats are bounded only by 4096 frames per byte, so a 1 MiB file allows up to
    // 4,294,967,296 frames.
    return fileBytes * maxFramesPerCompressedByte;
}
} // namespace sndxfrm
