/*
 * Reads AAC audio from MP4 files. Opening runs analyzeMp4, which walks the boxes listed in
 * s_atomTable into atomMap, then takes the decoder configuration from esds and the format from the
 * mp4a entry and mdhd. It builds the packet map from the sample tables or, failing that, from
 * movie fragments, and bounds it by the file. decoderOpen then starts the AAC decoder and decodes
 * the first packet to settle the real rate, channels and packet length before the priming trim
 * moves position 0. Analysis and closing hold streamLock and decoder calls hold decoderLock; the
 * first is always taken before the second.
 */
#include "common/reader/FileReader/FileReadMp4.h"

#include "common/reader/FileReader/BigEndianBytes.h"
#include "common/reader/FileReader/Mp4AtomParser.h"
#include "common/reader/FileReader/Mp4BoxWalker.h"
#include "common/reader/FileReader/Mp4EsDescriptor.h"
#include "common/reader/FileReader/Mp4FrameMapBuilder.h"
#include "common/reader/FileReader/Mp4PrimingInfo.h"
#include "common/reader/FileReader/ReaderDiagnostics.h"

namespace sndxfrm
{
namespace
{
    constexpr auto top = Mp4BoxWalker::topLevel;
    constexpr auto leaf = Mp4BoxWalker::leaf;

    // Each row names a box, the box it must sit in (top for file level), and either leaf or how
    // many payload bytes precede its child boxes. These are 8 for the version, flags and entry
    // count of stsd, and 28 for the fixed fields of the mp4a sample entry.
    const Mp4BoxWalker::TableEntry s_atomTable[] = {
        { mp4Type ("ftyp"), top, leaf },
        { mp4Type ("moov"), top, 0 },
        { mp4Type ("mvhd"), mp4Type ("moov"), leaf },
        { mp4Type ("trak"), mp4Type ("moov"), 0 },
        { mp4Type ("tkhd"), mp4Type ("trak"), leaf },
        { mp4Type ("edts"), mp4Type ("trak"), 0 },
        { mp4Type ("elst"), mp4Type ("edts"), leaf },
        { mp4Type ("udta"), mp4Type ("moov"), leaf },
        { mp4Type ("mdia"), mp4Type ("trak"), 0 },
        { mp4Type ("mdhd"), mp4Type ("mdia"), leaf },
        { mp4Type ("hdlr"), mp4Type ("mdia"), leaf },
        { mp4Type ("minf"), mp4Type ("mdia"), 0 },
        { mp4Type ("smhd"), mp4Type ("minf"), leaf },
        { mp4Type ("stbl"), mp4Type ("minf"), 0 },
        { mp4Type ("stsd"), mp4Type ("stbl"), 8 },
        { mp4Type ("mp4a"), mp4Type ("stsd"), 28 },
        { mp4Type ("esds"), mp4Type ("mp4a"), leaf },
        { mp4Type ("alac"), mp4Type ("stsd"), leaf },
        { mp4Type ("drms"), mp4Type ("stsd"), leaf },
        { mp4Type ("stts"), mp4Type ("stbl"), leaf },
        { mp4Type ("stsc"), mp4Type ("stbl"), leaf },
        { mp4Type ("stsz"), mp4Type ("stbl"), leaf },
        { mp4Type ("stco"), mp4Type ("stbl"), leaf },
        { mp4Type ("co64"), mp4Type ("stbl"), leaf },
        { mp4Type ("mdat"), top, leaf },
    };

    void printMessage (const char* message)
    {
        ReaderDiagnostics::print (message);
    }

    // Core object types the decoder takes: AAC Main, LC, SSR, LTP and LD
    // (with or without SBR and parametric stereo on top).
    bool isAacVariant (int objectType) noexcept
    {
        return objectType == 1 || objectType == 2 || objectType == 3 || objectType == 4 || objectType == 23;
    }

    // Maps the channel configuration to a channel count: 2 gives 2 and 7 gives 8. Configuration 0
    // and values outside 0..7 give 0, which decoderOpen treats as no constraint.
    int channelsForConfiguration (int configuration) noexcept
    {
        static constexpr int channels[] = { 0, 1, 2, 3, 4, 5, 6, 8 };
        return configuration >= 0 && configuration < 8 ? channels[configuration] : 0;
    }
} // namespace

FileReadMp4::FileReadMp4() = default;

FileReadMp4::~FileReadMp4()
{
    FileReadMp4::fileClose();
}

// Opening succeeds only if analysis produced a map and an open decoder; otherwise the file is
// closed again so no half-opened state remains.
bool FileReadMp4::fileOpen (const juce::String& filePath)
{
    if (! AbstractFileReadDec::fileOpen (filePath))
        return false;

    if (analyzeMp4 (primingAdjustment) && packets.getDecoder().isOpen())
        return true;

    fileClose();
    return false;
}

bool FileReadMp4::fileOpen (juce::InputStream* stream, const juce::String& filePath, bool ownsStream)
{
    if (! AbstractFileReadDec::fileOpen (stream, filePath, ownsStream))
        return false;

    if (analyzeMp4 (primingAdjustment) && packets.getDecoder().isOpen())
        return true;

    ReaderDiagnostics::printf ("ERROR : file analyze %s:%d %s", "FileReadMp4.cpp", __LINE__, filePath.toRawUTF8());
    fileClose();
    return false;
}

void FileReadMp4::fileClose()
{
    // streamLock is taken before decoderClose takes decoderLock, the same order as analyzeMp4,
    // which calls decoderOpen while holding streamLock.
    const juce::ScopedLock sl (streamLock);
    decoderClose();
    AbstractFileReadDec::fileClose();
}

bool FileReadMp4::analyzeMp4 (bool priming)
{
    const juce::ScopedLock sl (streamLock);

    // Everything from a previous analysis is dropped first, so a failed step leaves an empty map.
    frameMap.clear();
    atomMap.clear();
    resetReadState();

    if (inputStream == nullptr)
        return false;

    if (! getAtomMap())
    {
        printMessage ("Atom取得失敗");
        return false;
    }

    // getConfig must come before getFormat: getFormat parses the stored configuration to detect a
    // doubled rate.
    if (! getConfig())
    {
        printMessage ("デコーダ設定取得失敗");
        return false;
    }

    // Only a sample entry stating 16 bits and one or two channels is taken; decoderOpen may still
    // replace the channel count with what the decoder delivers.
    if (! getFormat() || (channelNum != 1 && channelNum != 2) || bitSize != 16)
    {
        printMessage ("フォーマット未サポート");
        return false;
    }

    // The decoder delivers floats at nominal full scale, so no scaling is applied.
    bytesPerSample = (uint16_t) sizeof (float);
    scale[0] = scale[1] = 1.0f;

    if (! getFrameMap())
    {
        printMessage ("フレームマップ取得失敗");
        return false;
    }

    if (! decoderOpen (priming))
        return false;

    // Without priming, position 0 stays the first decoded sample.
    if (priming)
        trimToAudio();

    return length > 0;
}

void FileReadMp4::trimToAudio()
{
    // The trim is read from the boxes already collected, and it receives the length and rate that
    // decoderOpen settled.
    const auto trim = Mp4PrimingInfo::read (*inputStream, atomMap).getTrim (length, sampleRate);
    trimDecodedFrames (trim.leading, trim.total);
}

bool FileReadMp4::getAtomMap()
{
    Mp4BoxWalker::Rules rules;
    rules.table = s_atomTable;
    rules.tableSize = std::size (s_atomTable);
    rules.zeroSizeRunsToEnd = false;
    rules.topEntriesAnywhere = true;
    rules.skipFreeform = true;
    Mp4BoxWalker (*inputStream, rules).walk (atomMap, nullptr);

    // What matters is that both the decoder configuration and the media data were found, whatever
    // else the walk collected.
    return Mp4BoxWalker::find (atomMap, mp4Type ("esds")) != nullptr
           && Mp4BoxWalker::find (atomMap, mp4Type ("mdat")) != nullptr;
}

bool FileReadMp4::getConfig()
{
    const auto* esds = Mp4BoxWalker::find (atomMap, mp4Type ("esds"));
    Mp4EsDescriptor descriptor;

    // The descriptor is read whole from the esds payload; an empty configuration counts as failure
    // below.
    if (esds == nullptr || ! descriptor.parse (BigEndianBytes::read (*inputStream, esds->payloadOffset, esds->payloadSize)))
        return false;

    audioSpecificConfig = descriptor.getAudioSpecificConfig();
    bitRate = descriptor.getReportedBitRate();
    return audioSpecificConfig.getSize() > 0;
}

bool FileReadMp4::getFormat()
{
    const auto* entry = Mp4BoxWalker::find (atomMap, mp4Type ("mp4a"));
    const auto* mdhdAtom = Mp4BoxWalker::find (atomMap, mp4Type ("mdhd"));

    if (entry == nullptr || mdhdAtom == nullptr)
        return false;

    const auto fields = BigEndianBytes::read (*inputStream, entry->payloadOffset, entry->payloadSize);

    if (fields.getSize() < 28)
        return false;

    channelNum = fields.u16 (16);
    bitSize = fields.u16 (18);

    const auto mdhd = BigEndianBytes::read (*inputStream, mdhdAtom->payloadOffset, mdhdAtom->payloadSize);
    // mdhd version 1 stores 64-bit times, so its timescale sits at payload offset 20 instead of
    // 12; only its low 16 bits are kept.
    auto rate = (int) (mdhd.u32 (mdhd.u8 (0) == 1 ? 20 : 12) & 0xffff);

    if (rate == 0)
        rate = fields.u16 (24); // integer part of the entry's 16.16 rate

    fileSampleRate = rate;
    sampleRate = rate;
    sbrDoubled = false;

    // Example: an entry at 22050 Hz whose configuration signals SBR is read as 44100, and
    // sbrDoubled tells getFrameMap to account for it.
    if (rate > 0 && rate <= 24000 && readAudioSpecificConfig() && configInfo.doublesRate())
    {
        sampleRate = rate * 2;
        sbrDoubled = true;
    }

    return rate > 0;
}

bool FileReadMp4::readAudioSpecificConfig()
{
    return configInfo.parse (static_cast<const uint8_t*> (audioSpecificConfig.getData()), audioSpecificConfig.getSize());
}

bool FileReadMp4::getFrameMap()
{
    Mp4FrameMapBuilder builder (*inputStream);
    builder.buildFromSampleTables (atomMap, sbrDoubled ? 1 : 0);
    frameMap = std::move (builder.getFrames());
    auto total = builder.getTotalDuration();

    if (frameMap.empty())
    {
        // A fragmented file keeps its packets in movie fragments, not in the sample tables.
        inputStream->setPosition (0);
        Mp4AtomParser parser;

        if (parser.parse (inputStream, false) && parser.getCodec() == Mp4AtomParser::Codec::aac && parser.getNumFragments() > 0)
        {
            frameMap = parser.getFrameMap();

            // Fragment durations are in the undoubled rate, so with SBR every position and
            // duration is doubled: a 1024-frame packet becomes 2048.
            if (sbrDoubled)
                rescaleFrameMap (1);

            // Recomputed because rescaleFrameMap may have dropped packets that no longer fit in 32
            // bits.
            total = frameMap.empty() ? 0 : (juce::int64) frameMap.back().firstSample + frameMap.back().sampleCount;
        }
    }

    // limitFrameMapToFile returns the int64 maximum when nothing changed, so the table's total
    // stands; otherwise the sum of the kept packets wins.
    total = juce::jmin (total, limitFrameMapToFile());
    length = (int) juce::jmin (total, (juce::int64) std::numeric_limits<int>::max());
    return ! frameMap.empty() && length > 0;
}

juce::int64 FileReadMp4::limitFrameMapToFile()
{
    // Sample tables and fragment runs are claims: only packets that lie
    // inside the file count, and no AAC packet decodes to more than 2048
    // frames (4096 with the doubled rate), whatever duration it is given.
    constexpr int32_t maxPacketFrames = 4096;
    const auto fileSize = inputStream->getTotalLength();
    juce::int64 position = 0;
    bool changed = false;
    std::vector<FrameInfo> kept;
    kept.reserve (frameMap.size());

    for (auto frame : frameMap)
    {
        // Example: in a 1,000-byte file a packet at offset 990 with 20 bytes ends past the file
        // and is dropped; later packets move up, since positions are recounted.
        if (frame.offset < 0 || (juce::int64) frame.offset + frame.getByteSize() > fileSize)
        {
            changed = true;
            continue;
        }

        if (frame.sampleCount > maxPacketFrames || frame.sampleCount < 0)
            changed = true;

        // A duration of 10,000 becomes 4096 and a negative one 0, and positions are renumbered
        // from the kept packets.
        frame.sampleCount = juce::jlimit (0, maxPacketFrames, frame.sampleCount);
        frame.firstSample = (int32_t) position;
        position += frame.sampleCount;
        kept.push_back (frame);

        // Stops before the next packet could push positions past int32; packets after this one are
        // left out of kept.
        if (position > std::numeric_limits<int32_t>::max() - maxPacketFrames)
            break;
    }

    if (changed)
        frameMap = std::move (kept);

    return changed ? position : std::numeric_limits<juce::int64>::max();
}

void FileReadMp4::limitPacketDurations (int framesPerPacket)
{
    // Every AAC packet decodes to the same number of frames: a table that
    // gives a packet more claims audio the file does not hold. Only a shorter
    // duration (the end of the stream) is believed.
    juce::int64 position = 0;

    // Example: with 1024 frames per packet, durations 1024, 1024, 5000, 600 become 1024, 1024,
    // 1024, 600 and length 3672, with positions recounted so no gap remains.
    for (auto& frame : frameMap)
    {
        frame.firstSample = (int32_t) position;
        frame.sampleCount = juce::jmin (frame.sampleCount, framesPerPacket);
        position += frame.sampleCount;
    }

    length = (int) juce::jmin (position, (juce::int64) std::numeric_limits<int>::max());
}

void FileReadMp4::rescaleFrameMap (int factor)
{
    if (factor > 0)
    {
        // Positions are 32-bit: packets that would end beyond them are dropped.
        const auto limit = (juce::int64) std::numeric_limits<int32_t>::max();
        // A packet ending at 1,200,000,000 doubles to 2,400,000,000, beyond 2,147,483,647, so it
        // and every packet after it are dropped.
        auto fits = [limit] (const FrameInfo& f)
        { return 2 * ((juce::int64) f.firstSample + f.sampleCount) <= limit; };
        frameMap.erase (std::find_if_not (frameMap.begin(), frameMap.end(), fits), frameMap.end());
    }

    for (auto& frame : frameMap)
    {
        // Halving truncates: a packet of 1025 frames becomes 512.
        frame.firstSample = factor > 0 ? frame.firstSample * 2 : frame.firstSample / 2;
        frame.sampleCount = factor > 0 ? frame.sampleCount * 2 : frame.sampleCount / 2;
    }

    const auto last = frameMap.empty() ? 0 : (juce::int64) frameMap.back().firstSample + frameMap.back().sampleCount;
    length = (int) juce::jmin (last, (juce::int64) std::numeric_limits<int>::max());
}

bool FileReadMp4::decoderOpen (bool)
{
    decoderClose();

    if (! readAudioSpecificConfig())
    {
        printMessage ("フォーマット取得失敗");
        return false;
    }

    const auto configChannels = channelsForConfiguration (configInfo.getChannelConfiguration());

    if (! isAacVariant (configInfo.getObjectType()) || (configChannels != 0 && configChannels != 1 && configChannels != 2))
    {
        printMessage ("フォーマット未サポート");
        return false;
    }

    // A configuration stating one or two channels overrides the sample entry's count; 0 keeps the
    // entry's value until the decoder reports its own.
    if (configChannels != 0)
        channelNum = (uint16_t) configChannels;

    // A map after the first sample: packet durations may be huge only in
    // hostile files; cap the buffer at what a decoder can produce per packet.
    int largest = 0;

    for (auto& frame : frameMap)
        largest = juce::jmax (largest, frame.sampleCount);

    // No AAC packet is larger than the packet buffer; a bigger one is damage.
    packets.allocate ((size_t) packetBufferSize, juce::jlimit (4096, 65536, largest), 2);

    // decoderLock serialises this with decode; decoderClose above released it before returning, so
    // it is not taken twice.
    const juce::SpinLock::ScopedLockType sl (decoderLock);
    auto& decoder = packets.getDecoder();

    if (! decoder.open (AvPacketDecoder::Codec::aac, audioSpecificConfig.getData(), audioSpecificConfig.getSize(), sampleRate, channelNum))
    {
        printMessage ("デコーダ作成失敗");
        return false;
    }

    // What the decoder actually delivers wins over the header arithmetic: SBR
    // found without explicit signalling doubles the rate, and a doubling the
    // header promised but the stream does not carry halves it again.
    const auto firstPacketSamples = packets.decodePacket (inputStream, frameMap, 0, channelNum);

    // Example: a map of 1024 frames per packet whose first packet decodes to 2048 is doubled, and
    // a map of 2048 whose packet gives 1024 is halved. Any other ratio leaves the map as it is,
    // and a probe yielding nothing leaves the format as analysed with the decoder still open.
    if (firstPacketSamples > 0)
    {
        const auto mapped = frameMap.front().sampleCount;

        if (mapped > 0 && firstPacketSamples == mapped * 2)
            rescaleFrameMap (1);
        else if (mapped > 0 && firstPacketSamples * 2 == mapped)
            rescaleFrameMap (-1);

        const auto decodedChannels = decoder.getDecodedChannels();

        if (decodedChannels != 1 && decodedChannels != 2)
        {
            decoder.close();
            printMessage ("フォーマット未サポート");
            return false;
        }

        channelNum = (uint16_t) decodedChannels;
        // A decoder that reports no rate leaves the header-derived rate in place.
        sampleRate = decoder.getDecodedSampleRate() > 0 ? decoder.getDecodedSampleRate() : sampleRate;
        // The first packet's output is taken as every packet's size, capping longer table
        // durations.
        limitPacketDurations (firstPacketSamples);

        if (frameMap.empty() || length <= 0)
        {
            decoder.close();
            printMessage ("フレームマップ取得失敗");
            return false;
        }
    }

    // The probe decode consumed the first packet; resetting the decoder and read state lets the
    // first real decode start from a fresh decoder state.
    decoder.reset();
    resetReadState();
    return true;
}

void FileReadMp4::decoderClose()
{
    const juce::SpinLock::ScopedLockType sl (decoderLock);
    packets.getDecoder().close();
    resetReadState();
}

bool FileReadMp4::decode (int position, int frameIndex, bool restart)
{
    const juce::SpinLock::ScopedLockType sl (decoderLock);
    // The shared packet loop runs under decoderLock so it cannot overlap decoderOpen or
    // decoderClose; pcm receives the decoded samples.
    return decodePackets (packets, pcm, position, frameIndex, restart);
}
} // namespace sndxfrm
