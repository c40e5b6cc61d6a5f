/*
 * Wraps one libavcodec audio decoder for AAC or ALAC and turns its frames into interleaved
 * samples. open builds the codec context from the configuration bytes (an ALAC cookie gets a
 * 12-byte "alac" box header in front) and stores the arguments so reset can reopen it. decode
 * copies each packet into a zero-padded buffer, sends it and takes at most one frame, setting
 * hasFrame. copyFloat and copyInt32 then read that frame only while hasFrame holds, folding
 * surround to stereo or mapping channels first and last. close frees the context, frame and packet
 * but keeps the stored configuration.
 */
#include "common/reader/FileReader/AvPacketDecoder.h"

#include "common/reader/AvLibraries.h"
#include "common/reader/StereoDownmix.h"

#include <cmath>

namespace sndxfrm
{
namespace
{
    // The ALAC decoder expects the whole "alac" box: size, type and version
    // before the 24 bytes of the magic cookie.
    constexpr size_t alacBoxHeaderSize = 12;

    // Integer destinations hold 32-bit values with the sample in the top bits;
    // float destinations hold the sample at nominal full scale +-1.
    template <typename Sample>
    Sample fromInt32 (int32_t v) noexcept
    {
        // The product is formed in double so each int32 scales exactly before the single rounding
        // to float, e.g. 0x40000000 becomes 0.5.
        if constexpr (std::is_same_v<Sample, float>)
            return (float) ((double) v * (1.0 / 2147483648.0));
        else
            return v;
    }

    template <typename Sample>
    Sample fromFloat (float v) noexcept
    {
        // Floats pass untouched: overs are clipped once, where the slot is written.
        if constexpr (std::is_same_v<Sample, float>)
        {
            return v;
        }
        else
        {
            // Clamp, then round half away from zero: cheap, within half a step of
            // exact, and without a branch, so the compiler can vectorise the loops.
            constexpr float full = 2147483648.0f;
            constexpr float top = 2147483520.0f; // largest float below 2^31
            // The cast truncates toward zero, so adding a signed half rounds half away from zero:
            // 2.5 becomes 3 and -2.5 becomes -3. An input of 1.2 is clamped to top, and -1.0 gives
            // exactly INT32_MIN.
            const auto scaled = juce::jlimit (-full, top, v * full);
            return (Sample) (scaled + std::copysign (0.5f, scaled));
        }
    }

    /** One sample of a decoded frame as a float, whatever the frame's format;
        planar and packed describe that format. */
    float sampleAt (const AVFrame& frame, bool planar, AVSampleFormat packed, int channel, int index) noexcept
    {
        // Planar frames keep one plane per channel. Packed frames interleave all channels in plane
        // 0, so stereo index 3 of channel 1 sits at element 7.
        const void* plane = frame.extended_data[planar ? channel : 0];
        const auto i = planar ? index : index * frame.ch_layout.nb_channels + channel;

        // packed is the packed twin of the frame's format, so planar data lands in the same cases.
        // S64 and unknown formats read as silence.
        switch (packed)
        {
            case AV_SAMPLE_FMT_FLT:
                return ((const float*) plane)[i];
            case AV_SAMPLE_FMT_DBL:
                return (float) ((const double*) plane)[i];
            case AV_SAMPLE_FMT_S16:
                return (float) ((const int16_t*) plane)[i] * (1.0f / 32768.0f);
            case AV_SAMPLE_FMT_S32:
                return (float) ((double) ((const int32_t*) plane)[i] * (1.0 / 2147483648.0));
            case AV_SAMPLE_FMT_U8:
                // Unsigned 8-bit is centred on 128: 0 gives -1.0, 128 gives 0 and 255 gives
                // 0.9921875.
                return (float) (((const uint8_t*) plane)[i] - 128) * (1.0f / 128.0f);
            case AV_SAMPLE_FMT_NONE:
            case AV_SAMPLE_FMT_U8P:
            case AV_SAMPLE_FMT_S16P:
            case AV_SAMPLE_FMT_S32P:
            case AV_SAMPLE_FMT_FLTP:
            case AV_SAMPLE_FMT_DBLP:
            case AV_SAMPLE_FMT_S64:
            case AV_SAMPLE_FMT_S64P:
            case AV_SAMPLE_FMT_NB:
            default:
                return 0.0f;
        }
    }

    // Both sides are strided: destStride is the number of destination channels, and sourceStride
    // is 1 for planar data or the source channel count for interleaved data.
    template <typename Sample, typename Source, typename Convert>
    void copyChannel (Sample* dest, int destStride, const Source* source, int sourceStride, int frames, Convert convert) noexcept
    {
        for (int i = 0; i < frames; ++i)
            dest[i * destStride] = convert (source[i * sourceStride]);
    }
} // namespace

AvPacketDecoder::AvPacketDecoder() = default;

AvPacketDecoder::~AvPacketDecoder()
{
    close();
}

// Any decoder already open is released first. On every failure path the object ends up closed,
// with isOpen false.
bool AvPacketDecoder::open (Codec codec, const void* config, size_t configSize, int sampleRate, int channels)
{
    close();

    av = AvLibraries::codecs();

    if (av == nullptr)
        return false;

    const auto* decoder = av->avcodec_find_decoder (codec == Codec::aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_ALAC);

    // Configurations over 1 MiB are refused before anything is allocated.
    if (decoder == nullptr || configSize > (1u << 20))
        return false;

    context = av->avcodec_alloc_context3 (decoder);
    frame = av->av_frame_alloc();
    packet = av->av_packet_alloc();

    // close releases whichever of the three allocations succeeded.
    if (context == nullptr || frame == nullptr || packet == nullptr)
    {
        close();
        return false;
    }

    // For a 24-byte cookie, extraSize is 36: bytes 0 to 3 hold 36 big-endian, 4 to 7 hold "alac",
    // 8 to 11 stay zero from av_mallocz, and the cookie starts at 12. AAC with no configuration
    // (ADTS) gets no extradata.
    const auto header = codec == Codec::alac ? alacBoxHeaderSize : 0;
    const auto extraSize = configSize + header;

    if (extraSize > 0)
    {
        // The extra padding bytes are zeroed along with the rest, because libavcodec may read past
        // extradata_size.
        context->extradata = (uint8_t*) av->av_mallocz (extraSize + AV_INPUT_BUFFER_PADDING_SIZE);

        if (context->extradata == nullptr)
        {
            close();
            return false;
        }

        if (codec == Codec::alac)
        {
            const auto boxSize = (juce::uint32) extraSize;
            const uint8_t sizeBytes[] = { (uint8_t) (boxSize >> 24), (uint8_t) (boxSize >> 16), (uint8_t) (boxSize >> 8), (uint8_t) boxSize };
            memcpy (context->extradata, sizeBytes, 4);
            memcpy (context->extradata + 4, "alac", 4);
        }

        if (configSize > 0)
            memcpy (context->extradata + header, config, configSize);

        context->extradata_size = (int) extraSize;
    }

    context->sample_rate = sampleRate;
    // The default layout is built for a channel count clamped to 1 to 8, while openChannels keeps
    // the value as passed.
    av->av_channel_layout_default (&context->ch_layout, juce::jlimit (1, 8, channels));
    // One reader decodes one stream in order; worker threads would only add delay.
    context->thread_count = 1;

    if (av->avcodec_open2 (context, decoder, nullptr) < 0)
    {
        close();
        return false;
    }

    // These values are what reset reopens with. close does not clear them.
    openCodec = codec;
    openSampleRate = sampleRate;
    openChannels = channels;

    // When config already points into openConfig, the bytes are stored already and are left
    // untouched.
    if (configSize == 0)
        openConfig.reset();
    else if (config != openConfig.getData())
        openConfig.replaceAll (config, configSize);

    return true;
}

void AvPacketDecoder::close()
{
    // Nothing was made before the libraries were loaded.
    if (av != nullptr)
    {
        // The av_*_free calls also null the members, which is what isOpen and reset test.
        av->avcodec_free_context (&context);
        av->av_frame_free (&frame);
        av->av_packet_free (&packet);
    }

    // With hasFrame false, the getters and copy return 0 until a later decode succeeds.
    hasFrame = false;
}

void AvPacketDecoder::reset()
{
    if (context == nullptr)
        return;

    // Flushing leaves some of the decoder's history (window shapes) in place;
    // reopening does not, and costs little next to the frames decoded after a seek.
    const auto config = openConfig;

    // If the reopen fails, close leaves the decoder shut, so isOpen reports it.
    if (! open (openCodec, config.getData(), config.getSize(), openSampleRate, openChannels))
        close();
}

// Each call sends one packet and receives at most one frame. A return of 0 means the decoder wants
// more input first.
int AvPacketDecoder::decode (const uint8_t* data, int size)
{
    hasFrame = false;

    if (context == nullptr || data == nullptr || size <= 0)
        return -1;

    // The decoder may read a little past the end of a packet: keep a zeroed tail.
    const auto needed = (size_t) size + AV_INPUT_BUFFER_PADDING_SIZE;

    // The buffer only grows and is reused across calls, so steady decoding allocates nothing.
    if (needed > packetCapacity)
    {
        packetData.allocate (needed, true);
        packetCapacity = needed;
    }

    memcpy (packetData.get(), data, (size_t) size);
    memset (packetData.get() + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);

    av->av_packet_unref (packet);
    packet->data = packetData.get();
    packet->size = size;

    const auto sent = av->avcodec_send_packet (context, packet);
    // The pointer is cleared right after sending, so the packet never keeps pointing into
    // packetData.
    packet->data = nullptr;
    packet->size = 0;

    // EAGAIN on send means output is still waiting, so receiving is still attempted.
    if (sent < 0 && sent != AVERROR (EAGAIN))
        return -1;

    const auto received = av->avcodec_receive_frame (context, frame);

    if (received == AVERROR (EAGAIN))
        return 0;

    // A frame with no samples or no channels counts as a failure, so copy never sees an empty
    // frame.
    if (received < 0 || frame->nb_samples <= 0 || frame->ch_layout.nb_channels <= 0)
        return -1;

    hasFrame = true;
    return frame->nb_samples;
}

int AvPacketDecoder::getDecodedSampleRate() const noexcept
{
    return hasFrame ? frame->sample_rate : 0;
}

int AvPacketDecoder::getDecodedChannels() const noexcept
{
    return hasFrame ? frame->ch_layout.nb_channels : 0;
}

template <typename Sample>
int AvPacketDecoder::copy (Sample* dest, int destChannels, int maxFrames) const noexcept
{
    if (! hasFrame || dest == nullptr || destChannels <= 0)
        return 0;

    // Only the first maxFrames of the frame are copied, and the rest of the frame is dropped.
    const auto frames = juce::jmin (frame->nb_samples, maxFrames);
    const auto sourceChannels = frame->ch_layout.nb_channels;

    const auto format = (AVSampleFormat) frame->format;
    const bool planar = av->av_sample_fmt_is_planar (format) != 0;
    const auto packed = av->av_get_packed_sample_fmt (format);

    // A declared surround layout is folded into the first and last
    // destination channels, which are the ones the readers deliver.
    const auto downmix = sourceChannels > 2 && destChannels >= 2 ? StereoDownmix::fromAvLayout (frame->ch_layout) : StereoDownmix();

    // A layout whose gain table does not match the frame's channel count falls back to plain
    // channel mapping.
    if (downmix.isActive() && downmix.getNumInputChannels() == sourceChannels)
    {
        for (int i = 0; i < frames; ++i)
        {
            float l = 0.0f, r = 0.0f;

            for (int ch = 0; ch < sourceChannels; ++ch)
            {
                const auto v = sampleAt (*frame, planar, packed, ch, i);
                l += downmix.getLeftGain (ch) * v;
                r += downmix.getRightGain (ch) * v;
            }

            auto* out = dest + i * destChannels;

            // Channels between the first and last are silenced. For two destination channels this
            // loop does nothing.
            for (int c = 1; c < destChannels - 1; ++c)
                out[c] = 0;

            out[0] = fromFloat<Sample> (l);
            out[destChannels - 1] = fromFloat<Sample> (r);
        }

        return frames;
    }

    for (int c = 0; c < destChannels; ++c)
    {
        // The first destination takes source 0 and the last takes the last source; those between
        // take their own index, capped. For stereo into 4 channels that gives 0, 1, 1, 1, and for
        // mono into 2 it gives 0, 0.
        const auto source = c == destChannels - 1 ? sourceChannels - 1 : juce::jmin (c, sourceChannels - 1);
        const void* plane = frame->extended_data[planar ? source : 0];
        const auto offset = planar ? 0 : source;
        const auto stride = planar ? 1 : sourceChannels;
        auto* out = dest + c;

        switch (packed)
        {
            case AV_SAMPLE_FMT_S16:
                // 16-bit samples move into the top bits: 16384 becomes 2^30, which as float is
                // 0.5.
                copyChannel (out, destChannels, (const int16_t*) plane + offset, stride, frames, [] (int16_t v)
                             { return fromInt32<Sample> ((int32_t) v * 65536); });
                break;
            case AV_SAMPLE_FMT_S32:
                copyChannel (out, destChannels, (const int32_t*) plane + offset, stride, frames, [] (int32_t v)
                             { return fromInt32<Sample> (v); });
                break;
            case AV_SAMPLE_FMT_FLT:
                copyChannel (out, destChannels, (const float*) plane + offset, stride, frames, [] (float v)
                             { return fromFloat<Sample> (v); });
                break;
            case AV_SAMPLE_FMT_DBL:
                copyChannel (out, destChannels, (const double*) plane + offset, stride, frames, [] (double v)
                             { return fromFloat<Sample> ((float) v); });
                break;
            case AV_SAMPLE_FMT_U8:
                copyChannel (out, destChannels, (const uint8_t*) plane + offset, stride, frames, [] (uint8_t v)
                             { return fromInt32<Sample> (((int32_t) v - 128) * (1 << 24)); });
                break;
            case AV_SAMPLE_FMT_NONE:
            case AV_SAMPLE_FMT_U8P:
            case AV_SAMPLE_FMT_S16P:
            case AV_SAMPLE_FMT_S32P:
            case AV_SAMPLE_FMT_FLTP:
            case AV_SAMPLE_FMT_DBLP:
            case AV_SAMPLE_FMT_S64:
            case AV_SAMPLE_FMT_S64P:
            case AV_SAMPLE_FMT_NB:
            default:
                // Unsupported formats write silence so the destination is still fully written.
                for (int i = 0; i < frames; ++i)
                    out[i * destChannels] = 0;
                break;
        }
    }

    return frames;
}

// copyFloat and copyInt32 are the two instantiations of the template.
int AvPacketDecoder::copyFloat (float* dest, int destChannels, int maxFrames) const noexcept
{
    return copy (dest, destChannels, maxFrames);
}

int AvPacketDecoder::copyInt32 (int32_t* dest, int destChannels, int maxFrames) const noexcept
{
    return copy (dest, destChannels, maxFrames);
}
} // namespace sndxfrm
