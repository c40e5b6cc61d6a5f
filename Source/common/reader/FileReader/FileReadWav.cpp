#include "common/reader/FileReader/FileReadWav.h"

#include "common/reader/FileReader/PcmBlockReader.h"

namespace sndxfrm
{
namespace
{
    bool readAt (juce::InputStream& stream, juce::int64 position, void* dest, int numBytes)
    {
        return position >= 0 && stream.setPosition (position) && stream.read (dest, numBytes) == numBytes;
    }

    struct ChunkHeader
    {
        char id[4] {};
        uint32_t size = 0;

        bool is (const char* name) const noexcept { return std::memcmp (id, name, 4) == 0; }
    };

    bool readChunkHeader (juce::InputStream& stream, juce::int64 position, ChunkHeader& header)
    {
        uint8_t raw[8];

        if (! readAt (stream, position, raw, 8))
            return false;

        std::memcpy (header.id, raw, 4);
        header.size = juce::ByteOrder::littleEndianInt (raw + 4);
        return true;
    }

    /** Walks from position to the chunk with the id; false when the data runs out. */
    bool findChunk (juce::InputStream& stream, juce::int64& position, const char* id, ChunkHeader& header)
    {
        for (;;)
        {
            if (! readChunkHeader (stream, position, header))
                return false;

            if (header.is (id))
                return true;

            position += 8 + (juce::int64) header.size + (header.size & 1);
        }
    }
} // namespace

FileReadWav::FileReadWav() = default;

FileReadWav::~FileReadWav() = default;

bool FileReadWav::analyze()
{
    if (inputStream == nullptr)
        return false;

    auto& stream = *inputStream;
    char riff[12];

    if (! readAt (stream, 0, riff, 12) || std::memcmp (riff, "RIFF", 4) != 0 || std::memcmp (riff + 8, "WAVE", 4) != 0)
        return false;

    bytePosition = 12;
    ChunkHeader header;

    if (! findChunk (stream, bytePosition, "fmt ", header))
        return false;

    uint8_t fmt[18];

    if (! readAt (stream, bytePosition + 8, fmt, 18))
        return false;

    const auto formatTag = juce::ByteOrder::littleEndianShort (fmt);
    const auto channels = juce::ByteOrder::littleEndianShort (fmt + 2);
    const auto rate = juce::ByteOrder::littleEndianInt (fmt + 4);
    const auto bits = juce::ByteOrder::littleEndianShort (fmt + 14);

    if ((rate != 48000 && rate != 44100) || channels > 2 || formatTag != 1 || (bits != 16 && bits != 24))
        return false;

    sampleRate = (int32_t) rate;
    channelNum = channels;
    bitSize = bits;
    bitRate = (int32_t) (rate * channels * bits);
    bytesPerSample = (uint16_t) (bits / 8);
    scale[0] = scale[1] = 1.0f / 2147483648.0f;

    bytePosition += 8 + (juce::int64) header.size + (header.size & 1);

    if (! findChunk (stream, bytePosition, "data", header) || channelNum == 0)
        return false;

    const auto frameBytes = (juce::int64) channelNum * bytesPerSample;
    const auto dataStart = bytePosition + 8;

    // A size that claims more than the file holds (a truncated copy, or a
    // streaming writer that never patched the header) counts what is present.
    const auto present = juce::jmax ((juce::int64) 0, stream.getTotalLength() - dataStart);
    const auto dataBytes = juce::jmin ((juce::int64) header.size, present);

    length = (int32_t) juce::jmin ((juce::int64) std::numeric_limits<int32_t>::max(), dataBytes / frameBytes);
    bytePosition = dataStart;
    blockBuffer.malloc ((size_t) (PcmBlockReader::framesPerBlock * frameBytes));
    return true;
}

void FileReadWav::fileRead (int position, Float2* out, int count)
{
    PcmBlockReader::Format format;
    format.channels = channelNum;
    format.bytesPerSample = bytesPerSample;
    format.bigEndian = false;
    format.dataOffset = bytePosition;
    format.length = length;
    format.scaleLeft = scale[0];
    format.scaleRight = scale[1];

    PcmBlockReader::read (inputStream, format, blockBuffer.get(), position, out, count);
}
} // namespace sndxfrm
