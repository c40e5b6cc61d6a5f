#pragma once

#include "common/riff/ChunkInfo.h"

#include <list>
#include <memory>

namespace common::riff
{
/** Walks the chunks of a RIFF file, keeping the chunks it has entered. */
class ChunkReader
{
public:
    explicit ChunkReader (std::unique_ptr<juce::InputStream> stream);

    /** Reads the chunk header at the current position and enters the chunk;
        false when there is no stream or the header cannot be read. */
    bool descend (ChunkInfo* info);

    /** Leaves the innermost chunk: the stream moves past it, to an even position. */
    bool ascend();

    juce::InputStream* getStream() const noexcept { return stream.get(); }
    const ChunkInfo* getCurrent() const noexcept { return chunks.empty() ? nullptr : &chunks.front(); }

    /** Closes the stream. */
    void close() { stream.reset(); }

private:
    std::unique_ptr<juce::InputStream> stream;
    std::list<ChunkInfo> chunks; // newest first

    JUCE_DECLARE_NON_COPYABLE (ChunkReader)
};
} // namespace common::riff
