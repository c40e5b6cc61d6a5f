#pragma once

#include "common/riff/ChunkInfo.h"

#include <list>
#include <memory>

namespace common::riff
{
/** Writes nested RIFF chunks, patching each size when the chunk is closed. */
class ChunkWriter
{
public:
    explicit ChunkWriter (std::unique_ptr<juce::OutputStream> stream);

    /** Writes the header of a new chunk (with the form type for "RIFF" and "LIST"). */
    bool createChunk (juce::uint32 id, juce::uint32 formType = 0);

    /** Closes the innermost chunk: writes its size and a pad byte when it ends
        on an odd position. */
    bool ascend();

    bool write (const void* data, size_t numBytes);

    juce::OutputStream* getStream() const noexcept { return stream.get(); }

    /** Flushes and closes the stream; false when the flush failed. */
    bool close();

private:
    std::unique_ptr<juce::OutputStream> stream;
    std::list<ChunkInfo> chunks; // newest first

    JUCE_DECLARE_NON_COPYABLE (ChunkWriter)
};
} // namespace common::riff
