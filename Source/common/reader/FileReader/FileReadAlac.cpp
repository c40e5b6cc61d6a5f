#include "common/reader/FileReader/FileReadAlac.h"

#include "common/reader/FileReader/Mp4AtomParser.h"

namespace sndxfrm
{
FileReadAlac::FileReadAlac() = default;

FileReadAlac::~FileReadAlac()
{
    FileReadAlac::decoderClose();
    FileReader::fileClose();
}

void FileReadAlac::fileClose()
{
    decoderClose();
    AbstractFileReadDec::fileClose();
}

bool FileReadAlac::analyze()
{
    decoderClose();
    frameMap.clear();

    if (inputStream == nullptr)
        return false;

    inputStream->setPosition (0);
    Mp4AtomParser parser;

    if (! parser.parse (inputStream, false) || parser.getCodec() != Mp4AtomParser::Codec::alac)
        return false;

    magicCookie = parser.getConfig();
    length = parser.getLength();
    sampleRate = parser.getSampleRate();
    channelNum = parser.getChannels();
    bitSize = parser.getBits();
    bitRate = parser.getBitRate();
    frameMap = parser.getFrameMap();
    largestPacketDuration = (int) juce::jmin (parser.getLargestPacketDuration(), (uint32_t) std::numeric_limits<int>::max());

    if (sampleRate > 48000 || channelNum < 1 || channelNum > 2 || (bitSize != 16 && bitSize != 24)
        || largestPacketDuration < 1 || largestPacketDuration > 65534 || frameMap.empty())
        return false;

    bytesPerSample = (uint16_t) (bitSize / 8);
    scale[0] = scale[1] = 1.0f / 2147483648.0f;

    return decoderOpen (true);
}

bool FileReadAlac::decoderOpen (bool)
{
    decoderClose();

    if (! decoder.open (AvPacketDecoder::Codec::alac, magicCookie.getData(), magicCookie.getSize(), sampleRate, channelNum))
        return false;

    // A packet never holds more than its samples uncompressed plus a small header.
    packetBufferSize = (size_t) (channelNum * largestPacketDuration * bytesPerSample + 8);
    packetBuffer.allocate (packetBufferSize, true);
    pcmBuffer.allocate ((size_t) (channelNum * largestPacketDuration), true);
    return true;
}

void FileReadAlac::decoderClose()
{
    decoder.close();
    resetReadState();
    pcm32 = nullptr;
}

int FileReadAlac::decodePacket (size_t index)
{
    const auto& frame = frameMap[index];
    const auto size = (int) frame.getByteSize();

    if (size <= 0 || (size_t) size > packetBufferSize || ! inputStream->setPosition (frame.offset)
        || inputStream->read (packetBuffer.get(), size) != size)
        return -1;

    if (decoder.decode (packetBuffer.get(), size) <= 0)
        return -1;

    return decoder.copyInt32 (pcmBuffer.get(), channelNum, largestPacketDuration);
}

bool FileReadAlac::decode (int position, int frameIndex, bool restart)
{
    pcmReadIndex = 0;
    pcmValidCount = 0;

    if (! decoder.isOpen() || inputStream == nullptr || frameIndex < 0)
        return false;

    if (restart)
        decoder.reset();

    for (auto index = (size_t) frameIndex; index < frameMap.size(); ++index)
    {
        const auto samples = decodePacket (index);

        if (samples <= 0)
            break;

        if ((int) index >= currentFrame)
        {
            currentFrame = (int) index + 1;
            pcmReadIndex = channelNum * (position - frameMap[index].firstSample);
            pcmValidCount = channelNum * samples;
            pcm32 = pcmBuffer.get();
            break;
        }
    }

    return pcmValidCount > 0;
}

void FileReadAlac::fileRead (int position, Float2* out, int count)
{
    if (out == nullptr || count <= 0)
        return;

    if (inputStream == nullptr || position < 0 || (juce::int64) position + count > std::numeric_limits<int>::max())
    {
        // Positions outside what a reader can address are silence; split off
        // the part before 0 and read the rest normally.
        if (inputStream != nullptr && position < 0 && (juce::int64) position + count > 0)
        {
            const auto before = -position;
            fillZeros (out, before);
            fileRead (0, out + before, count - before);
            return;
        }

        fillZeros (out, count);
        return;
    }

    while (position != lastReadEnd)
    {
        const auto target = juce::jmax (0, findFrameIndex (position));

        if (target == currentFrame)
        {
            pcmReadIndex = pcmValidCount; // the next packet is the target: decode on
            break;
        }

        currentFrame = target;
        const auto start = juce::jmax (0, target - getApproachFrameNum());

        if (decode (position, start, true))
            break;

        // Skip the packet that failed, as silence, and go on after it.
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
        else if (pcm32 == nullptr || channels <= 0 || pcmReadIndex + channels - 1 >= pcmValidCount)
        {
            out[i] = {};
            pcmReadIndex = juce::jmax (pcmReadIndex, pcmValidCount);
        }
        else
        {
            out[i].left = (float) pcm32[pcmReadIndex] * scale[0];
            out[i].right = (float) pcm32[pcmReadIndex + channels - 1] * scale[1];
            pcmReadIndex += channels;
        }
    }

    lastReadEnd = position + count;
}
} // namespace sndxfrm
