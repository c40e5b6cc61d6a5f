#pragma once

#include "common/reader/FileReader/AvPacketDecoder.h"
#include "common/reader/FileReader/FileReader.h"

namespace sndxfrm
{
/** One packet decoder with its buffers, fed the packets of a reader's frame
    map: a packet's bytes are read from the stream into a buffer of fixed
    capacity, decoded, and its PCM copied out interleaved as Sample (float
    for AAC, nothing rounded or clipped; int32_t with the sample in the top
    bits for Apple Lossless). The ADTS, MP4 and Apple Lossless readers share it.
*/
template <typename Sample>
class MappedPacketDecoder
{
public:
    MappedPacketDecoder() = default;

    /** Sizes the buffers: a packet above maxPacketBytes counts as damage, and
        PCM beyond maxFrames frames of maxChannels per packet is dropped. */
    void allocate (size_t maxPacketBytes, int maxFrames, int maxChannels);

    AvPacketDecoder& getDecoder() noexcept { return decoder; }
    const AvPacketDecoder& getDecoder() const noexcept { return decoder; }

    /** Reads packet index of map from stream and decodes it into the PCM
        buffer as channels interleaved channels. Returns the frames decoded,
        0 when the decoder produced none yet, or -1. */
    int decodePacket (juce::InputStream* stream, const std::vector<FileReader::FrameInfo>& map, size_t index, int channels);

    const Sample* getPcm() const noexcept { return pcmBuffer.get(); }

private:
    AvPacketDecoder decoder;
    juce::HeapBlock<uint8_t> packetBuffer;
    size_t packetCapacity = 0;
    juce::HeapBlock<Sample> pcmBuffer;
    int pcmCapacityFrames = 0;

    JUCE_DECLARE_NON_COPYABLE (MappedPacketDecoder)
};
} // namespace sndxfrm
