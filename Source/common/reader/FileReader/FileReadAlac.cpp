/*
 * Reads Apple Lossless from an MP4 container. The atom parser supplies the magic cookie,
 * properties and packet map. The decoder is opened with the cookie and a packet buffer sized from
 * the largest packet. The edit list then trims the decoded start and end. Samples are decoded into
 * 32-bit integers and scaled by 2^-31 to full scale.
 */
#include "common/reader/FileReader/FileReadAlac.h"

#include "common/reader/FileReader/Mp4AtomParser.h"
#include "common/reader/FileReader/Mp4PrimingInfo.h"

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

    // The parser reads from the start of the stream, wherever an earlier read left the position.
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

    // Only rates up to 48 kHz, mono or stereo, and 16 or 24 bits are taken, with packets of at
    // most 65534 samples.
    if (sampleRate > 48000 || channelNum < 1 || channelNum > 2 || (bitSize != 16 && bitSize != 24)
        || largestPacketDuration < 1 || largestPacketDuration > 65534 || frameMap.empty())
        return false;

    bytesPerSample = (uint16_t) (bitSize / 8);
    // Decoded samples sit in the top bits of an int32, so 2^-31 maps full scale to plus or minus
    // 1.
    scale[0] = scale[1] = 1.0f / 2147483648.0f;

    if (! decoderOpen (true))
        return false;

    // The edit list may start the audio later or end it inside the last packet.
    const auto trim = Mp4PrimingInfo::read (*inputStream, parser.getAtomMap()).getTrim (length, sampleRate);
    trimDecodedFrames (trim.leading, trim.total);

    return length > 0;
}

bool FileReadAlac::decoderOpen (bool)
{
    decoderClose();

    if (! packets.getDecoder().open (AvPacketDecoder::Codec::alac, magicCookie.getData(), magicCookie.getSize(), sampleRate, channelNum))
        return false;

    // A packet never holds more than its samples uncompressed plus a small header.
    packets.allocate ((size_t) (channelNum * largestPacketDuration * bytesPerSample + 8), largestPacketDuration, channelNum);
    return true;
}

void FileReadAlac::decoderClose()
{
    packets.getDecoder().close();
    resetReadState();
    // pcm32 is cleared along with the decoder and read state, so no stale sample pointer survives
    // a close.
    pcm32 = nullptr;
}

bool FileReadAlac::decode (int position, int frameIndex, bool restart)
{
    return decodePackets (packets, pcm32, position, frameIndex, restart);
}

void FileReadAlac::fileRead (int position, Float2* out, int count)
{
    // The shared loop over 32-bit samples, with the reader's own pre-roll.
    readDecodedFrames (position, out, count, pcm32, getApproachFrameNum());
}
} // namespace sndxfrm
