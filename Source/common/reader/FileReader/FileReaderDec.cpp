#include "common/reader/FileReader/FileReaderDec.h"

#include "common/reader/FileReader/MappedPacketDecoder.h"

namespace sndxfrm
{
AbstractFileReadDec::AbstractFileReadDec (EnBufferType type)
    : FileReader (type)
{
}

AbstractFileReadDec::~AbstractFileReadDec() = default;

void AbstractFileReadDec::resetReadState() noexcept
{
    lastReadEnd = -1;
    currentFrame = -1;
    pcm = nullptr;
    pcmReadIndex = 0;
    pcmValidCount = 0;
}

void AbstractFileReadDec::trimDecodedFrames (juce::int64 leading, juce::int64 total)
{
    leading = juce::jlimit ((juce::int64) 0, (juce::int64) juce::jmax (0, length), leading);
    auto remaining = (juce::int64) length - leading;

    if (total >= 0)
        remaining = juce::jmin (remaining, total);

    for (auto& frame : frameMap)
        frame.firstSample = (int32_t) (frame.firstSample - leading);

    length = (int32_t) remaining;
    resetReadState();
}

template <typename Sample>
void AbstractFileReadDec::readDecodedFrames (int position, Float2* out, int count, const Sample* const& samples, int preRoll)
{
    if (out == nullptr || count <= 0)
        return;

    if (inputStream == nullptr)
    {
        fillZeros (out, count);
        return;
    }

    if (position < 0)
    {
        const auto before = (int) juce::jmin ((juce::int64) count, -(juce::int64) position);
        fillZeros (out, before);
        out += before;
        count -= before;
        position = 0;

        if (count == 0)
            return;
    }

    // Frames beyond the largest position are silence; keep the arithmetic in range.
    const auto available = (juce::int64) std::numeric_limits<int>::max() - position;

    if ((juce::int64) count > available)
    {
        fillZeros (out + available, (int) (count - available));
        count = (int) available;
    }

    while (position != lastReadEnd)
    {
        const auto target = juce::jmax (0, findFrameIndex (position));

        if (target == currentFrame)
        {
            // The target frame is the next one the decoder would produce anyway:
            // drop what is left of the previous frame and continue decoding.
            pcmReadIndex = pcmValidCount;
            break;
        }

        currentFrame = target;
        const auto start = juce::jmax (0, target - preRoll);

        if (decode (position, start, true))
            break;

        // Skip one frame of silence and try again from there.
        const auto next = (size_t) start + 1;

        if (next >= frameMap.size())
        {
            fillZeros (out, count);
            return;
        }

        const auto gap = frameMap[next].firstSample - frameMap[(size_t) start].firstSample;

        if (gap <= 0 || gap > count)
        {
            fillZeros (out, count);
            return;
        }

        fillZeros (out, gap);
        out += gap;
        count -= gap;
        position += gap;
        resetReadState();

        if (count == 0)
            return;
    }

    const int channels = channelNum;

    for (int i = 0; i < count; ++i)
    {
        const auto pos = position + i;

        if (pos >= length)
        {
            out[i] = {};
            continue;
        }

        if (pcmReadIndex >= pcmValidCount && ! decode (pos, currentFrame, false))
        {
            fillZeros (out + i, count - i);
            return;
        }

        if (pcmReadIndex < 0)
        {
            out[i] = {};
            pcmReadIndex += juce::jmax (1, channels);
        }
        else if (samples == nullptr || channels <= 0 || pcmReadIndex + channels - 1 >= pcmValidCount)
        {
            // A partial frame at the end of the block counts as used up, so the
            // next sample decodes on instead of staying silent.
            out[i] = {};

            if (pcmReadIndex < pcmValidCount)
                pcmReadIndex = pcmValidCount;
        }
        else
        {
            // The rest of the decoded frame in one tight run: this loop
            // carries every sample of a conversion.
            const auto run = juce::jmin (count - i, (pcmValidCount - pcmReadIndex) / channels, length - pos);
            const auto* left = samples + pcmReadIndex;
            const auto* right = left + channels - 1;
            const auto leftScale = scale[0], rightScale = scale[1];

            for (int k = 0; k < run; ++k)
            {
                out[i + k].left = (float) left[k * channels] * leftScale;
                out[i + k].right = (float) right[k * channels] * rightScale;
            }

            pcmReadIndex += run * channels;
            i += run - 1;
        }
    }

    lastReadEnd = position + count;
}

void AbstractFileReadDec::fileRead (int position, Float2* out, int count)
{
    readDecodedFrames (position, out, count, pcm, preRollFrames);
}

template <typename Sample>
bool AbstractFileReadDec::decodePackets (MappedPacketDecoder<Sample>& packets, const Sample*& samples, int position, int frameIndex, bool restart)
{
    pcmReadIndex = 0;
    pcmValidCount = 0;

    auto& decoder = packets.getDecoder();

    if (! decoder.isOpen() || inputStream == nullptr || frameIndex < 0)
        return false;

    if (restart)
        decoder.reset();

    // One packet in, one block of PCM out: the pre-roll packets only settle
    // the decoder, and the first packet at or after the current frame is delivered.
    for (auto index = (size_t) frameIndex; index < frameMap.size(); ++index)
    {
        const auto decoded = packets.decodePacket (inputStream, frameMap, index, channelNum);

        if (decoded <= 0)
            break;

        if ((int) index >= currentFrame)
        {
            currentFrame = (int) index + 1;
            pcmReadIndex = channelNum * (position - frameMap[index].firstSample);
            pcmValidCount = channelNum * decoded;
            samples = packets.getPcm();
            break;
        }
    }

    return pcmValidCount > 0;
}

template void AbstractFileReadDec::readDecodedFrames (int, Float2*, int, const float* const&, int);
template void AbstractFileReadDec::readDecodedFrames (int, Float2*, int, const int32_t* const&, int);
template bool AbstractFileReadDec::decodePackets (MappedPacketDecoder<float>&, const float*&, int, int, bool);
template bool AbstractFileReadDec::decodePackets (MappedPacketDecoder<int32_t>&, const int32_t*&, int, int, bool);
} // namespace sndxfrm
