#include "common/reader/FileReader/FileReadAac.h"

#include "common/reader/FileReader/AacAudioSpecificConfig.h"
#include "common/reader/FileReader/StreamScanWindow.h"

namespace sndxfrm
{
namespace
{
    constexpr int adtsHeaderSize = 7;

    // Enough for two channels of SBR output per frame.
    constexpr int pcmFramesPerPacket = 4096;
} // namespace

FileReadAac::FileReadAac()
{
    packets.allocate ((size_t) maxFrameBytes, pcmFramesPerPacket, 2);
}

FileReadAac::~FileReadAac()
{
    FileReadAac::decoderClose();
    FileReader::fileClose();
}

void FileReadAac::fileClose()
{
    decoderClose();
    AbstractFileReadDec::fileClose();
}

bool FileReadAac::analyze()
{
    decoderClose();
    frameMap.clear();

    if (inputStream == nullptr || ! scanFrames())
        return false;

    bitSize = 16;
    bytesPerSample = (uint16_t) sizeof (float);
    scale[0] = scale[1] = 1.0f;
    length = (int) juce::jmin ((juce::int64) frameMap.size() * samplesPerFrame, (juce::int64) std::numeric_limits<int>::max());

    if (! decoderOpen (true))
        return false;

    // ADTS names no priming: drop the one frame of decoder delay that every
    // AAC encoder puts in front (two at the doubled SBR rate), as a standard
    // decoder does, so the audio starts at position 0.
    trimDecodedFrames (samplesPerFrame, -1);
    return length > 0;
}

bool FileReadAac::scanFrames()
{
    StreamScanWindow window (*inputStream);
    const auto total = window.getTotalLength();
    juce::int64 firstSample = 0;

    for (juce::int64 pos = 0; pos < total;)
    {
        uint8_t b[10];
        const auto got = window.read (pos, b, 10);

        if (got < 4)
            break;

        if (memcmp (b, "ID3", 3) == 0 && got == 10)
        {
            pos += 10 + (((juce::int64) (b[6] & 0x7f) << 21) | ((b[7] & 0x7f) << 14) | ((b[8] & 0x7f) << 7) | (b[9] & 0x7f));
            continue;
        }

        if (memcmp (b, "TAG", 3) == 0 || memcmp (b, "ADIF", 4) == 0)
            break;

        if (b[0] != 0xff || (b[1] & 0xf0) != 0xf0)
        {
            ++pos;
            continue;
        }

        const auto layer = (b[1] >> 1) & 3;
        const auto rateIndex = (b[2] >> 2) & 0xf;

        if (layer != 0 || rateIndex > 11 || got < adtsHeaderSize)
            break;

        const auto frameLength = ((b[3] & 3) << 11) | (b[4] << 3) | (b[5] >> 5);

        // A length that cannot even hold the header is no frame (and would never move on).
        if (frameLength < adtsHeaderSize)
        {
            ++pos;
            continue;
        }

        if (pos + frameLength > total)
            break;

        if (frameMap.empty())
        {
            const auto channelConfiguration = ((b[2] & 1) << 2) | (b[3] >> 6);

            if (rateIndex < 3 || channelConfiguration > 2)
                return false;

            sampleRate = AacAudioSpecificConfig::getSampleRateForIndex (rateIndex);
            samplesPerFrame = 1024;

            // Rates of 24 kHz and below are taken as the core of SBR output at twice the rate.
            if (rateIndex >= 6)
            {
                sampleRate *= 2;
                samplesPerFrame = 2048;
            }

            channelNum = (uint16_t) (channelConfiguration == 1 ? 2 : channelConfiguration);
            profile = b[2] >> 6;
        }

        fixedHeader = ((uint32_t) b[1] << 16) | ((uint32_t) b[2] << 8) | b[3];

        if (firstSample + samplesPerFrame > std::numeric_limits<int32_t>::max() || pos > std::numeric_limits<int32_t>::max())
            break;

        FrameInfo info;
        info.offset = (int32_t) pos;
        info.firstSample = (int32_t) firstSample;
        info.sampleCount = 0;
        info.size = (uint32_t) frameLength | 0x80000000u;
        frameMap.push_back (info);

        firstSample += samplesPerFrame;
        pos += frameLength;
    }

    return ! frameMap.empty();
}

bool FileReadAac::decoderOpen (bool)
{
    decoderClose();

    const juce::SpinLock::ScopedLockType sl (decoderLock);
    auto& decoder = packets.getDecoder();

    // ADTS frames carry their own configuration in every header.
    if (! decoder.open (AvPacketDecoder::Codec::aac, nullptr, 0, sampleRate, juce::jmax (1, (int) channelNum)))
        return false;

    // The decoder's output wins over the header arithmetic: plain AAC at 24 kHz
    // or below comes out at its own rate, 1024 samples per frame.
    const auto decoded = packets.decodePacket (inputStream, frameMap, 0, channelNum);

    if (decoded <= 0)
    {
        decoder.close();
        return false;
    }

    const auto decodedChannels = decoder.getDecodedChannels();

    if (decodedChannels != 1 && decodedChannels != 2)
    {
        decoder.close();
        return false;
    }

    channelNum = (uint16_t) decodedChannels;
    sampleRate = decoder.getDecodedSampleRate();

    if (decoded != samplesPerFrame)
    {
        samplesPerFrame = decoded;

        for (size_t i = 0; i < frameMap.size(); ++i)
            frameMap[i].firstSample = (int32_t) juce::jmin ((juce::int64) i * decoded, (juce::int64) std::numeric_limits<int32_t>::max());

        length = (int) juce::jmin ((juce::int64) frameMap.size() * decoded, (juce::int64) std::numeric_limits<int>::max());
    }

    // The average over all frames: ADTS carries no bit rate of its own.
    juce::int64 bytes = 0;

    for (auto& frame : frameMap)
        bytes += frame.getByteSize();

    if (length > 0)
        bitRate = (int) juce::jmin ((double) std::numeric_limits<int>::max(), (double) bytes * 8.0 * sampleRate / length);

    decoder.reset();
    resetReadState();
    return true;
}

void FileReadAac::decoderClose()
{
    const juce::SpinLock::ScopedLockType sl (decoderLock);
    packets.getDecoder().close();
    resetReadState();
}

bool FileReadAac::decode (int position, int frameIndex, bool restart)
{
    const juce::SpinLock::ScopedLockType sl (decoderLock);
    return decodePackets (packets, pcm, position, frameIndex, restart);
}
} // namespace sndxfrm
