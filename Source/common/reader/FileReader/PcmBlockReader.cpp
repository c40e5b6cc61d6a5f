/*
 * Converts 16- or 24-bit interleaved PCM in either byte order into stereo float frames. read()
 * seeks once to the requested frame and pulls at most framesPerBlock frames at a time into the
 * caller's block. It hands each chunk to a convert instantiation chosen by sample width and
 * endianness. Only the first and last channel of each frame are taken, as left and right, so a
 * mono file gives the same sample to both, and whatever the file cannot supply is filled with
 * silence.
 */
#include "common/reader/FileReader/PcmBlockReader.h"

namespace sndxfrm
{
namespace
{
    template <int bytes, bool bigEndian>
    inline int32_t sampleAt (const uint8_t* p) noexcept
    {
        // The sample's bytes go to the top of a 32-bit word, so full scale of
        // any width maps to the same float range.
        uint32_t v = 0;

        for (int i = 0; i < bytes; ++i)
        {
            const auto b = (uint32_t) p[bigEndian ? i : bytes - 1 - i];
            // Byte i, most significant first, lands at bit 24 - 8i, so the sample's sign bit
            // becomes bit 31. A 16-bit 0x7FFF becomes 0x7FFF0000, and a 24-bit sample fills the
            // top three bytes with the low byte left zero.
            v |= b << (8 * (3 - i));
        }

        return (int32_t) v;
    }

    template <int bytes, bool bigEndian>
    void convert (const uint8_t* src, int frames, int channels, float sl, float sr, Float2* out) noexcept
    {
        const auto frameBytes = bytes * channels;
        const auto lastOffset = bytes * (channels - 1);

        for (int i = 0; i < frames; ++i)
        {
            const auto* f = src + i * frameBytes;
            out[i].left = (float) sampleAt<bytes, bigEndian> (f) * sl;
            out[i].right = (float) sampleAt<bytes, bigEndian> (f + lastOffset) * sr;
        }
    }
} // namespace

void PcmBlockReader::read (juce::InputStream* stream, const Format& format, char* block,
                           int position, Float2* out, int count)
{
    if (out == nullptr || count <= 0)
        return;

    const auto frameBytes = format.channels * format.bytesPerSample;

    // An unusable argument or a width other than 2 or 3 bytes gives all silence without touching
    // the stream.
    if (stream == nullptr || frameBytes <= 0 || block == nullptr || position < 0
        || (format.bytesPerSample != 2 && format.bytesPerSample != 3))
    {
        std::fill (out, out + count, Float2 {});
        return;
    }

    int filled = 0;

    // Reading starts only when position lies inside the data and the seek succeeds; otherwise
    // everything falls through to the silence fill below.
    if (position < format.length && stream->setPosition (format.dataOffset + (juce::int64) position * frameBytes))
    {
        while (filled < count)
        {
            // Frames still wanted, capped by the frames left in the data: with length 1000,
            // position 900, count 256 and nothing filled yet, inFile is 100.
            const auto inFile = (int) juce::jmin ((juce::int64) count - filled,
                                                  (juce::int64) format.length - position - filled);

            if (inFile <= 0)
                break;

            const auto wanted = juce::jmin (inFile, framesPerBlock);
            // A partial frame at the end of a short read is dropped by the integer division.
            const auto got = stream->read (block, wanted * frameBytes) / frameBytes;

            if (got <= 0)
                break;

            const auto* src = reinterpret_cast<const uint8_t*> (block);
            auto* dst = out + filled;

            if (format.bytesPerSample == 2)
            {
                if (format.bigEndian)
                    convert<2, true> (src, got, format.channels, format.scaleLeft, format.scaleRight, dst);
                else
                    convert<2, false> (src, got, format.channels, format.scaleLeft, format.scaleRight, dst);
            }
            else
            {
                if (format.bigEndian)
                    convert<3, true> (src, got, format.channels, format.scaleLeft, format.scaleRight, dst);
                else
                    convert<3, false> (src, got, format.channels, format.scaleLeft, format.scaleRight, dst);
            }

            filled += got;

            // A short read means the data has run out, so the loop stops instead of asking again.
            if (got < wanted)
                break;
        }
    }

    // Frames past the end of the data, or after a failed seek or read, are zeroed, so every frame
    // of out is written.
    if (filled < count)
        std::fill (out + filled, out + count, Float2 {});
}
} // namespace sndxfrm
