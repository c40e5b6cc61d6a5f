/*
 * Checks a RIFF/WAVE header and finds the sample data. analyze walks the chunk list from byte 12,
 * takes the format from the fmt chunk, then looks for the data chunk after it and passes its start
 * and present length to the PCM base. Chunks are searched in file order only, so a data chunk
 * placed before fmt is not found. Any failed read or unsupported format makes analyze return
 * false.
 */
#include "common/reader/FileReader/FileReadWav.h"

namespace sndxfrm
{
namespace
{
    struct ChunkHeader
    {
        char id[4]{};
        uint32_t size = 0;

        bool is (const char* name) const noexcept { return std::memcmp (id, name, 4) == 0; }
    };

    // The id is the first four raw bytes and the size is the next four, read as little-endian.
    bool readChunkHeader (juce::InputStream& stream, juce::int64 position, ChunkHeader& header)
    {
        uint8_t raw[8];

        if (! AbstractFileReadPcm::readAt (stream, position, raw, 8))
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

            // Chunk bodies are padded to an even length, so an odd size skips one more byte: a
            // chunk of size 5 moves the position by 8+5+1=14. The loop ends only on a matching id
            // or a failed header read.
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

    // Bytes 0 to 3 must read RIFF and bytes 8 to 11 WAVE; the RIFF size in between is not used.
    if (! readAt (stream, 0, riff, 12) || std::memcmp (riff, "RIFF", 4) != 0 || std::memcmp (riff + 8, "WAVE", 4) != 0)
        return false;

    bytePosition = 12;
    ChunkHeader header;

    if (! findChunk (stream, bytePosition, "fmt ", header))
        return false;

    uint8_t fmt[18];

    // The 18 bytes follow the 8-byte chunk header. The format tag is at offset 0, the channels at
    // 2, the rate at 4 and the bits per sample at 14.
    if (! readAt (stream, bytePosition + 8, fmt, 18))
        return false;

    const auto formatTag = juce::ByteOrder::littleEndianShort (fmt);
    const auto channels = juce::ByteOrder::littleEndianShort (fmt + 2);
    const auto rate = juce::ByteOrder::littleEndianInt (fmt + 4);
    const auto bits = juce::ByteOrder::littleEndianShort (fmt + 14);

    if ((rate != 48000 && rate != 44100) || channels > 2 || formatTag != 1 || (bits != 16 && bits != 24))
        return false;

    setPcmFormat ((int) rate, channels, bits);

    bytePosition += 8 + (juce::int64) header.size + (header.size & 1);

    // The channelNum check refuses a format that leaves no channels, which the format test above
    // lets through because it only rejects more than two.
    if (! findChunk (stream, bytePosition, "data", header) || channelNum == 0)
        return false;

    const auto dataStart = bytePosition + 8;

    // A size that claims more than the file holds (a truncated copy, or a
    // streaming writer that never patched the header) counts what is present.
    const auto present = juce::jmax ((juce::int64) 0, stream.getTotalLength() - dataStart);
    // For example, a header size of 1000 with a data start of 44 in a 600-byte file counts 556
    // bytes.
    setSampleData (dataStart, juce::jmin ((juce::int64) header.size, present));
    return true;
}
} // namespace sndxfrm
