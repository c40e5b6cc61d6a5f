/*
 * Reads nested RIFF chunk headers from the owned stream and keeps a stack of the chunks entered,
 * newest at the front. Each descend reads one header at the current position and pushes it; each
 * ascend pops the innermost chunk and seeks past its body and pad byte.
 */
#include "common/riff/ChunkReader.h"

namespace common::riff
{
ChunkReader::ChunkReader (std::unique_ptr<juce::InputStream> s)
    : stream (std::move (s))
{
}

bool ChunkReader::descend (ChunkInfo* info)
{
    if (stream == nullptr)
        return false;

    ChunkInfo chunk;
    const auto position = stream->getPosition();

    // ChunkInfo keeps positions as 32-bit values, so a header beyond 4 GiB is refused.
    if (position < 0 || position > (juce::int64) std::numeric_limits<juce::uint32>::max())
        return false;

    chunk.position = (juce::uint32) position;
    juce::uint8 raw[8];

    if (stream->read (raw, 8) != 8)
        return false;

    chunk.id = juce::ByteOrder::littleEndianInt (raw);
    chunk.size = juce::ByteOrder::littleEndianInt (raw + 4);

    if (chunk.id == ChunkInfo::makeId ("RIFF") || chunk.id == ChunkInfo::makeId ("LIST"))
    {
        juce::uint8 form[4];

        if (stream->read (form, 4) != 4)
            return false;

        chunk.formType = juce::ByteOrder::littleEndianInt (form);
    }

    chunks.push_front (chunk);

    if (info != nullptr)
        *info = chunk;

    return true;
}

bool ChunkReader::ascend()
{
    if (stream == nullptr || chunks.empty())
        return false;

    const auto end = chunks.front().getEnd();
    chunks.pop_front();
    // Odd ends are padded to even: a body ending at 27 resumes at 28, one ending at 28 stays at
    // 28.
    return stream->setPosition (end + (end & 1));
}
} // namespace common::riff
