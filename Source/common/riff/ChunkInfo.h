#pragma once

#include <juce_core/juce_core.h>

namespace common::riff
{
/** One RIFF chunk as found in or written to a file. */
struct ChunkInfo
{
    juce::uint32 position = 0; // file position of the chunk header
    juce::uint32 id = 0;       // four characters, first character in the lowest byte
    juce::uint32 size = 0;     // bytes after the 8-byte header, pad byte excluded
    juce::uint32 formType = 0; // "RIFF" and "LIST" only, else 0

    /** The chunk identifier of four characters, first in the lowest byte as in the file. */
    static constexpr juce::uint32 makeId (const char (&text)[5]) noexcept
    {
        return (juce::uint32) (unsigned char) text[0]
               | ((juce::uint32) (unsigned char) text[1] << 8)
               | ((juce::uint32) (unsigned char) text[2] << 16)
               | ((juce::uint32) (unsigned char) text[3] << 24);
    }

    /** First byte after the chunk's body, pad byte excluded. */
    juce::int64 getEnd() const noexcept { return (juce::int64) position + 8 + size; }

    /** First byte of the chunk's body (after the form type, if any). */
    juce::int64 getDataStart() const noexcept { return (juce::int64) position + 8 + (formType != 0 ? 4 : 0); }
};
} // namespace common::riff
