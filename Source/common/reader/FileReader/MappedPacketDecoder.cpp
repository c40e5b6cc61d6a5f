/*
 * Decodes one mapped packet at a time. Its bytes are read at its offset into a fixed buffer,
 * decoded by AvPacketDecoder, and the PCM is copied out interleaved as float or int32_t. allocate
 * must run before decodePacket.
 */
#include "common/reader/FileReader/MappedPacketDecoder.h"

namespace sndxfrm
{
template <typename Sample>
void MappedPacketDecoder<Sample>::allocate (size_t maxPacketBytes, int maxFrames, int maxChannels)
{
    packetCapacity = maxPacketBytes;
    packetBuffer.allocate (packetCapacity, true);
    pcmCapacityFrames = maxFrames;
    // Example: 2048 frames by 2 channels gives 4096 values; the copy is capped at
    // pcmCapacityFrames frames.
    pcmBuffer.allocate ((size_t) (maxFrames * maxChannels), true);
}

template <typename Sample>
int MappedPacketDecoder<Sample>::decodePacket (juce::InputStream* stream, const std::vector<FileReader::FrameInfo>& map, size_t index, int channels)
{
    if (index >= map.size() || stream == nullptr)
        return -1;

    const auto& frame = map[index];
    const auto size = (int) frame.getByteSize();

    // No packet of the stream is larger than the buffer; a bigger one is damage.
    if (size <= 0 || (size_t) size > packetCapacity || ! stream->setPosition (frame.offset)
        || stream->read (packetBuffer.get(), size) != size)
        return -1;

    const auto decoded = decoder.decode (packetBuffer.get(), size);

    // Zero or a negative decoder result is passed on as it is, and the PCM buffer is left as it
    // was.
    if (decoded <= 0)
        return decoded;

    // The copy matching Sample is chosen at compile time, so each instantiation calls only one of
    // them.
    if constexpr (std::is_same_v<Sample, float>)
        return decoder.copyFloat (pcmBuffer.get(), channels, pcmCapacityFrames);
    else
        return decoder.copyInt32 (pcmBuffer.get(), channels, pcmCapacityFrames);
}

template class MappedPacketDecoder<float>;
template class MappedPacketDecoder<int32_t>;
} // namespace sndxfrm
