#pragma once

#include "common/reader/FileReader/BigEndianBytes.h"

namespace sndxfrm
{
/** The ES descriptor of an "esds" box: the decoder configuration's bit rates
    and the AudioSpecificConfig (ISO/IEC 14496-1 descriptors).
*/
class Mp4EsDescriptor
{
public:
    /** Parses the payload of an "esds" box (version and flags first). */
    bool parse (const BigEndianBytes& esdsPayload);

    const juce::MemoryBlock& getAudioSpecificConfig() const noexcept { return audioSpecificConfig; }
    uint32_t getMaxBitRate() const noexcept { return maxBitRate; }
    uint32_t getAverageBitRate() const noexcept { return averageBitRate; }

    /** The average rate where it can be trusted as the stream's bit rate
        (a constant rate, or a rate on the usual 32 or 80 kbit/s grid), else 0. */
    int getReportedBitRate() const noexcept;

private:
    /** Reads a descriptor's tag and its size (1 to 4 bytes of 7 bits each). */
    static bool readDescriptor (const BigEndianBytes& bytes, size_t& pos, uint8_t& tag, uint32_t& size);

    juce::MemoryBlock audioSpecificConfig;
    uint32_t maxBitRate = 0;
    uint32_t averageBitRate = 0;
};
} // namespace sndxfrm
