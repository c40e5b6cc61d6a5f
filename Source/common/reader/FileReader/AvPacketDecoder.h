#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace sndxfrm
{
struct AvLibraries;

/** One libavcodec audio decoder fed packet by packet: AAC opened with the
    AudioSpecificConfig, Apple Lossless with its magic cookie. It stands in
    for the operating system's converter, so nothing is skipped: every decoded
    sample, encoder delay included, comes out in step with the packets.
*/
class AvPacketDecoder
{
public:
    enum class Codec
    {
        aac,
        alac
    };

    AvPacketDecoder();
    ~AvPacketDecoder();

    /** Opens the decoder with the codec's configuration bytes (may be empty
        for ADTS, whose frames carry their own headers). */
    bool open (Codec codec, const void* config, size_t configSize, int sampleRate, int channels);
    void close();
    bool isOpen() const noexcept { return context != nullptr; }

    /** Forgets all decoder state: the decoder is opened afresh, so that a
        restart decodes exactly as a new reader would. */
    void reset();

    /** Decodes one packet. Returns the sample frames it produced (0 when the
        decoder produced none yet), or -1 when the packet could not be decoded. */
    int decode (const uint8_t* data, int size);

    /** Rate and channels of the last decoded frame (0 before the first). */
    int getDecodedSampleRate() const noexcept;
    int getDecodedChannels() const noexcept;

    /** Copies up to maxFrames of the last decoded frame as interleaved
        samples of destChannels channels: the first destination channel from
        the first decoded one, the last from the last. Returns the frames copied.
        Float samples keep the decoder's full resolution and any overs. */
    int copyFloat (float* dest, int destChannels, int maxFrames) const noexcept;

    /** As copyFloat, with each sample in the top bits of a 32-bit integer. */
    int copyInt32 (int32_t* dest, int destChannels, int maxFrames) const noexcept;

private:
    template <typename Sample>
    int copy (Sample* dest, int destChannels, int maxFrames) const noexcept;

    Codec openCodec = Codec::aac;
    juce::MemoryBlock openConfig;
    int openSampleRate = 0;
    int openChannels = 0;

    const AvLibraries* av = nullptr; // set once the libraries are loaded
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    juce::HeapBlock<uint8_t> packetData;
    size_t packetCapacity = 0;
    bool hasFrame = false;

    JUCE_DECLARE_NON_COPYABLE (AvPacketDecoder)
};
} // namespace sndxfrm
