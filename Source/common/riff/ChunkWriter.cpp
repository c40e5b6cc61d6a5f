#include "common/riff/ChunkWriter.h"

namespace common::riff
{
ChunkWriter::ChunkWriter (std::unique_ptr<juce::OutputStream> s)
    : stream (std::move (s))
{
}

bool ChunkWriter::createChunk (juce::uint32 id, juce::uint32 formType)
{
    if (stream == nullptr)
        return false;

    const auto position = stream->getPosition();

    if (position < 0 || position > (juce::int64) std::numeric_limits<juce::uint32>::max())
        return false;

    ChunkInfo chunk;
    chunk.position = (juce::uint32) position;
    chunk.id = id;

    const bool hasForm = id == ChunkInfo::makeId ("RIFF") || id == ChunkInfo::makeId ("LIST");

    if (! stream->writeInt ((int) id) || ! stream->writeInt (0))
        return false;

    if (hasForm)
    {
        chunk.formType = formType;

        if (! stream->writeInt ((int) formType))
            return false;
    }

    chunks.push_front (chunk);
    return true;
}

bool ChunkWriter::ascend()
{
    if (stream == nullptr || chunks.empty())
        return false;

    const auto chunk = chunks.front();
    chunks.pop_front();

    const auto end = stream->getPosition();
    const auto size = end - chunk.position - 8;

    if (size < 0 || size > (juce::int64) std::numeric_limits<juce::uint32>::max())
        return false;

    if (! stream->setPosition ((juce::int64) chunk.position + 4)
        || ! stream->writeInt ((int) (juce::uint32) size)
        || ! stream->setPosition (end))
        return false;

    if ((end & 1) != 0)
        return stream->writeByte (0);

    return true;
}

bool ChunkWriter::write (const void* data, size_t numBytes)
{
    return stream != nullptr && stream->write (data, numBytes);
}

bool ChunkWriter::close()
{
    if (stream == nullptr)
        return true;

    bool ok = true;

    // A file stream's flush() also syncs the file to the disk, which costs
    // milliseconds per file (a device export writes sixty) and is not needed
    // to see a write error: moving the position pushes the buffered bytes out
    // just the same.
    if (auto* file = dynamic_cast<juce::FileOutputStream*> (stream.get()))
    {
        const auto end = file->getPosition();
        ok = file->setPosition (0) && file->setPosition (end) && file->getStatus().wasOk();
    }
    else
    {
        stream->flush();
    }

    stream.reset();
    return ok;
}
} // namespace common::riff
