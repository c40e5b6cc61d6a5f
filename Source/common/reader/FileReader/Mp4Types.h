#pragma once

#include <cstdint>

namespace sndxfrm
{
/** Four-character box type as a big-endian 32-bit value. */
constexpr uint32_t mp4Type (const char (&name)[5]) noexcept
{
    return ((uint32_t) (uint8_t) name[0] << 24) | ((uint32_t) (uint8_t) name[1] << 16)
           | ((uint32_t) (uint8_t) name[2] << 8) | (uint32_t) (uint8_t) name[3];
}

/** One box recorded by an atom walk. */
struct Mp4AtomInfo
{
    uint32_t type = 0;          // four characters
    uint32_t headerSize = 0;    // 8, or 16 with a 64-bit size
    uint32_t payloadSize = 0;   // box size - header size (clamped to the enclosing box)
    uint32_t payloadOffset = 0; // file offset of the payload

    uint32_t getBoxOffset() const noexcept { return payloadOffset - headerSize; }
    uint64_t getPayloadEnd() const noexcept { return (uint64_t) payloadOffset + payloadSize; }
};

/** One "stts" entry. */
struct StrStts
{
    uint32_t sampleCount = 0;
    uint32_t sampleDelta = 0;
};

/** One "stsc" entry. */
struct StrStsc
{
    uint32_t firstChunk = 0;
    uint32_t samplesPerChunk = 0;
    uint32_t sampleDescriptionIndex = 0;
};
} // namespace sndxfrm
