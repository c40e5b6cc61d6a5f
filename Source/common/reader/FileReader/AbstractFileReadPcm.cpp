/*
 * Converts interleaved 16- or 24-bit integer frames of either byte order to stereo floats, reading
 * at most framesPerBlock frames per pass into blockBuffer. A subclass's analyze calls setPcmFormat
 * and then setSampleData; fileRead then seeks to the frame's byte offset, takes left from the
 * first channel and right from the last, and fills with silence whatever lies outside the data or
 * cannot be read.
 */
#include "common/reader/FileReader/AbstractFileReadPcm.h"

namespace sndxfrm
{
namespace
{
    template <int bytes, bool bigEndian>
    inline int32_t sampleAt (const uint8_t* p) noexcept
    {
        uint32_t v = 0;

        for (int i = 0; i < bytes; ++i)
        {
            // The most significant byte always lands in bits 24 to 31: little-endian 0x00 0x40
            // becomes 0x40000000, which times 1/2^31 is 0.5.
            const auto b = (uint32_t) p[bigEndian ? i : bytes - 1 - i];
            v |= b << (8 * (3 - i));
        }

        return (int32_t) v;
    }

    template <int bytes, bool bigEndian>
    void convert (const uint8_t* src, int frames, int channels, float sl, float sr, Float2* out) noexcept
    {
        const auto frameBytes = bytes * channels;
        // For mono this offset is 0, so both sides read the same sample.
        const auto lastOffset = bytes * (channels - 1);

        for (int i = 0; i < frames; ++i)
        {
            const auto* f = src + i * frameBytes;
            out[i].left = (float) sampleAt<bytes, bigEndian> (f) * sl;
            out[i].right = (float) sampleAt<bytes, bigEndian> (f + lastOffset) * sr;
        }
    }
} // namespace

AbstractFileReadPcm::AbstractFileReadPcm() = default;

AbstractFileReadPcm::~AbstractFileReadPcm() = default;

bool AbstractFileReadPcm::readAt (juce::InputStream& stream, juce::int64 position, void* dest, int numBytes)
{
    return position >= 0 && stream.setPosition (position) && stream.read (dest, numBytes) == numBytes;
}

void AbstractFileReadPcm::setPcmFormat (int rate, int channels, int bits)
{
    sampleRate = rate;
    channelNum = (uint16_t) channels;
    bitSize = (uint16_t) bits;
    // Bits per second; for example 44100 Hz, 2 channels and 16 bits give 1,411,200.
    bitRate = rate * channels * bits;
    bytesPerSample = (uint16_t) (bits / 8);
    scale[0] = scale[1] = 1.0f / 2147483648.0f;
}

void AbstractFileReadPcm::setSampleData (juce::int64 dataStart, juce::int64 dataBytes)
{
    const auto frameBytes = (juce::int64) channelNum * bytesPerSample;

    // A chunk size is a claim: no more frames than the bytes the file holds.
    const auto total = inputStream != nullptr ? inputStream->getTotalLength() : -1;

    if (total >= 0)
        dataBytes = juce::jmin (dataBytes, juce::jmax ((juce::int64) 0, total - dataStart));

    // Example: a chunk claiming 1,000,000 bytes at offset 44 in a 10,044-byte file keeps 10,000
    // bytes, which at 4 bytes per stereo 16-bit frame is 2500 frames; a trailing partial frame is
    // dropped.
    length = (int32_t) juce::jlimit ((juce::int64) 0, (juce::int64) std::numeric_limits<int32_t>::max(), dataBytes / frameBytes);
    bytePosition = dataStart;
    blockBuffer.malloc ((size_t) (framesPerBlock * frameBytes));
}

void AbstractFileReadPcm::fileRead (int position, Float2* out, int count)
{
    if (out == nullptr || count <= 0)
        return;

    const auto channels = (int) channelNum;
    const auto frameBytes = channels * (int) bytesPerSample;

    if (inputStream == nullptr || frameBytes <= 0 || blockBuffer == nullptr || position < 0
        || (bytesPerSample != 2 && bytesPerSample != 3))
    {
        std::fill (out, out + count, Float2{});
        return;
    }

    int filled = 0;

    if (position < length && inputStream->setPosition (bytePosition + (juce::int64) position * frameBytes))
    {
        while (filled < count)
        {
            // Limits each pass to the frames still inside the data: with length 1000, position 900
            // and count 300 only 100 frames are read and the other 200 become silence.
            const auto inFile = (int) juce::jmin ((juce::int64) count - filled,
                                                  (juce::int64) length - position - filled);

            if (inFile <= 0)
                break;

            const auto wanted = juce::jmin (inFile, framesPerBlock);
            // A partial frame at the end of a short read is not counted.
            const auto got = inputStream->read (blockBuffer.get(), wanted * frameBytes) / frameBytes;

            if (got <= 0)
                break;

            const auto* src = reinterpret_cast<const uint8_t*> (blockBuffer.get());
            auto* dst = out + filled;

            if (bytesPerSample == 2)
            {
                if (bigEndian)
                    convert<2, true> (src, got, channels, scale[0], scale[1], dst);
                else
                    convert<2, false> (src, got, channels, scale[0], scale[1], dst);
            }
            else
            {
                if (bigEndian)
                    convert<3, true> (src, got, channels, scale[0], scale[1], dst);
                else
                    convert<3, false> (src, got, channels, scale[0], scale[1], dst);
            }

            filled += got;

            // A short read means the stream ran out, so the loop stops and the rest becomes
            // silence.
            if (got < wanted)
                break;
        }
    }

    if (filled < count)
        std::fill (out + filled, out + count, Float2{});
}
} // namespace sndxfrm
