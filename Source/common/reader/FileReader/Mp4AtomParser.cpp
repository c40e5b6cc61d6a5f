/*
 * Describes the first audio track of an MP4 or M4A file in fixed steps. The box walker records the
 * boxes named in a local table, and the codec is picked from which of those boxes exist. Its
 * configuration and format are then read from their payloads, and a frame map is built from the
 * sample tables or from the fragments. reset() clears all of this state at the start of every
 * parse. A failed parse therefore leaves the getters empty, or holding whatever was read before
 * the step that failed. Payloads are reread from the stream on demand, so the stream must stay
 * readable until parse returns.
 */
#include "common/reader/FileReader/Mp4AtomParser.h"

#include "common/reader/FileReader/BigEndianBytes.h"
#include "common/reader/FileReader/Mp4EsDescriptor.h"
#include "common/reader/FileReader/Mp4FrameMapBuilder.h"

namespace sndxfrm
{
namespace
{
    constexpr auto top = Mp4BoxWalker::topLevel;
    constexpr auto leaf = Mp4BoxWalker::leaf;

    // Each entry names a box, the parent it must sit under and where its children start. The 8 of
    // "stsd" skips version, flags and entry count, and the 28 of audio sample entries skips their
    // fixed fields. "esds" is listed under both "mp4a" and "enca", but the walker keeps only the
    // first one it meets per map.
    const Mp4BoxWalker::TableEntry s_atomTable[] = {
        { mp4Type ("moov"), top, 0 },
        { mp4Type ("mvhd"), mp4Type ("moov"), leaf },
        { mp4Type ("udta"), mp4Type ("moov"), leaf },
        { mp4Type ("trak"), mp4Type ("moov"), 0 },
        { mp4Type ("edts"), mp4Type ("trak"), 0 },
        { mp4Type ("elst"), mp4Type ("edts"), leaf },
        { mp4Type ("mdia"), mp4Type ("trak"), 0 },
        { mp4Type ("mdhd"), mp4Type ("mdia"), leaf },
        { mp4Type ("minf"), mp4Type ("mdia"), 0 },
        { mp4Type ("stbl"), mp4Type ("minf"), 0 },
        { mp4Type ("stsd"), mp4Type ("stbl"), 8 },
        { mp4Type ("stts"), mp4Type ("stbl"), leaf },
        { mp4Type ("stsc"), mp4Type ("stbl"), leaf },
        { mp4Type ("stsz"), mp4Type ("stbl"), leaf },
        { mp4Type ("stco"), mp4Type ("stbl"), leaf },
        { mp4Type ("co64"), mp4Type ("stbl"), leaf },
        { mp4Type ("mp4a"), mp4Type ("stsd"), 28 },
        { mp4Type ("esds"), mp4Type ("mp4a"), leaf },
        { mp4Type ("enca"), mp4Type ("stsd"), 28 },
        { mp4Type ("esds"), mp4Type ("enca"), leaf },
        { mp4Type ("sinf"), mp4Type ("enca"), 0 },
        { mp4Type ("schm"), mp4Type ("sinf"), leaf },
        { mp4Type ("alac"), mp4Type ("stsd"), 44 },
        { mp4Type ("wave"), mp4Type ("alac"), leaf },
        { mp4Type ("fLaC"), mp4Type ("stsd"), 28 },
        { mp4Type ("dfLa"), mp4Type ("fLaC"), leaf },
        { mp4Type ("Opus"), mp4Type ("stsd"), 28 },
        { mp4Type ("dOps"), mp4Type ("Opus"), leaf },
        { mp4Type ("sidx"), top, 0 },
        { mp4Type ("moof"), top, 0 },
        { mp4Type ("traf"), mp4Type ("moof"), 0 },
        { mp4Type ("tfhd"), mp4Type ("traf"), leaf },
        { mp4Type ("trun"), mp4Type ("traf"), leaf },
        { mp4Type ("mdat"), top, leaf },
    };

    // Size of an audio sample entry's fixed fields (version 0).
    constexpr uint32_t sampleEntrySize = 28;
} // namespace

Mp4AtomParser::Mp4AtomParser() = default;
Mp4AtomParser::~Mp4AtomParser() = default;

void Mp4AtomParser::reset()
{
    stream = nullptr;
    atomMap.clear();
    fragmentMaps.clear();
    config.reset();
    codec = Codec::none;
    length = sampleRate = bitRate = 0;
    channels = bits = 0;
    frameMap.clear();
    largestPacketSize = largestPacketDuration = 0;
    schemeType = encryptedEntryOffset = 0;
}

BigEndianBytes Mp4AtomParser::readPayload (uint32_t type) const
{
    if (const auto* atom = Mp4BoxWalker::find (atomMap, type))
        return BigEndianBytes::read (*stream, atom->payloadOffset, atom->payloadSize);

    return {};
}

bool Mp4AtomParser::parse (juce::InputStream* input, bool keepStream)
{
    reset();

    if (input == nullptr)
        return false;

    stream = input;

    // Runs as a lambda so that every early return still reaches the code below, which drops the
    // stream when keepStream is false.
    const auto result = [this]
    {
        Mp4BoxWalker::Rules rules;
        rules.table = s_atomTable;
        rules.tableSize = std::size (s_atomTable);
        rules.zeroSizeRunsToEnd = true;
        rules.splitFragments = true;
        Mp4BoxWalker (*stream, rules).walk (atomMap, &fragmentMaps);

        // In a fragmented file each "moof" got its own map. Every such map must hold an "mdat"
        // unless that check is switched off, and a "sidx", if present, must list one reference per
        // fragment.
        if (! fragmentMaps.empty())
        {
            if (! allowMissingMdat)
                for (auto& fragment : fragmentMaps)
                    if (Mp4BoxWalker::find (*fragment, mp4Type ("mdat")) == nullptr)
                        return false;

            if (! checkFragmentReferences())
                return false;
        }
        else if (! allowMissingMdat && ! hasAtom (mp4Type ("mdat")))
        {
            return false;
        }

        // Order matters here. An "esds" box wins, so an "enca" entry carrying "esds" is also AAC.
        // ALAC needs its cookie box found, and FLAC and Opus need both the sample entry and the
        // codec box.
        if (hasAtom (mp4Type ("esds")))
            codec = Codec::aac;
        else if (hasAtom (mp4Type ("alac")))
            codec = findAlacConfig() ? Codec::alac : Codec::none;
        else if (hasAtom (mp4Type ("fLaC")) && hasAtom (mp4Type ("dfLa")))
            codec = Codec::flac;
        else if (hasAtom (mp4Type ("Opus")) && hasAtom (mp4Type ("dOps")))
            codec = Codec::opus;

        if (codec == Codec::none || ! readConfig() || ! readFormat())
            return false;

        // The frame map may overwrite length. The final check requires a non-empty config and a
        // positive rate, channel count and depth, plus a positive length unless missing media data
        // is allowed.
        readFrameMap();

        return config.getSize() > 0 && (length > 0 || allowMissingMdat) && sampleRate > 0 && channels > 0 && bits > 0;
    }();

    if (! keepStream)
        stream = nullptr;

    return result;
}

bool Mp4AtomParser::checkFragmentReferences()
{
    const auto* sidxAtom = Mp4BoxWalker::find (atomMap, mp4Type ("sidx"));

    if (sidxAtom == nullptr)
        return true;

    // The sidx payload holds version and flags (4 bytes), a reference ID (4) and the timescale at
    // 8. Then come the earliest time and first offset (4 bytes each in version 0, 8 in version 1)
    // and 2 reserved bytes, which puts the count at 22 or 30.
    const auto sidx = BigEndianBytes::read (*stream, sidxAtom->payloadOffset, sidxAtom->payloadSize);
    const auto version = sidx.u8 (0);
    const auto timescale = sidx.u32 (8);
    const size_t countOffset = version == 0 ? 22 : 30; // after earliest time and first offset
    const auto referenceCount = (size_t) sidx.u16 (countOffset);

    if (timescale == 0 || timescale > (uint32_t) std::numeric_limits<int>::max()
        || ! sidx.contains (countOffset + 2, referenceCount * 12)
        || referenceCount != fragmentMaps.size())
        return false;

    juce::int64 total = 0;

    // The subsegment duration is the second 32-bit word of each 12-byte reference. For example,
    // three references of 48000 with timescale 48000 give length 144000 and sampleRate 48000;
    // readFormat and readFrameMap may later replace both.
    for (size_t i = 0; i < referenceCount; ++i)
        total += sidx.u32 (countOffset + 2 + i * 12 + 4);

    sampleRate = (int) timescale;
    length = (int) juce::jmin (total, (juce::int64) std::numeric_limits<int>::max());
    return true;
}

bool Mp4AtomParser::findAlacConfig()
{
    // The sample entry and the codec's own box share the name "alac": the
    // entry is replaced in the map by the inner box that holds the cookie.
    auto entry = std::find_if (atomMap.begin(), atomMap.end(), [] (const AtomInfo& a)
                               { return a.type == mp4Type ("alac"); });
    // parse calls this only after hasAtom("alac"), so entry is valid. The outer entry is copied
    // before the erase because the search below needs its range.
    const auto outer = *entry;
    atomMap.erase (entry);

    Mp4AtomInfo inner;
    bool found = false;

    // A "wave" box recorded under the entry holds the inner box; without one, the inner box is
    // searched for right after the entry's 28 fixed bytes.
    if (const auto* wave = Mp4BoxWalker::find (atomMap, mp4Type ("wave")))
        found = Mp4BoxWalker::findBox (*stream, wave->payloadOffset, (juce::int64) wave->getPayloadEnd(), mp4Type ("alac"), inner);
    else if (outer.payloadSize > sampleEntrySize)
        found = Mp4BoxWalker::findBox (*stream, outer.payloadOffset + sampleEntrySize, (juce::int64) outer.getPayloadEnd(), mp4Type ("alac"), inner);

    if (found)
        atomMap.push_back (inner);

    // When nothing is found the outer entry stays removed, so hasAtom("alac") is false from then
    // on.
    return found;
}

bool Mp4AtomParser::readConfig()
{
    config.reset();

    switch (codec)
    {
        case Codec::aac:
        {
            Mp4EsDescriptor descriptor;

            if (! descriptor.parse (readPayload (mp4Type ("esds"))))
                return false;

            config = descriptor.getAudioSpecificConfig();
            bitRate = descriptor.getReportedBitRate();
            break;
        }

        case Codec::alac:
        {
            // The inner box payload starts with 4 bytes of version and flags, and the rest is the
            // 24-byte cookie kept as config, so fewer than 28 bytes is rejected.
            const auto payload = readPayload (mp4Type ("alac"));

            if (payload.getSize() < 28)
                return false;

            config.replaceAll (payload.getData() + 4, payload.getSize() - 4);
            break;
        }

        case Codec::flac:
        {
            const auto payload = readPayload (mp4Type ("dfLa"));
            config.replaceAll (payload.getData(), payload.getSize());
            break;
        }

        case Codec::opus:
        {
            // A dOps payload needs at least 11 bytes: version, channel count, pre-skip, input
            // rate, output gain and mapping family.
            const auto payload = readPayload (mp4Type ("dOps"));

            if (payload.getSize() < 11)
                return false;

            config.replaceAll (payload.getData(), payload.getSize());
            break;
        }

        case Codec::none:
            return false;
    }

    return config.getSize() > 0;
}

bool Mp4AtomParser::readFormat()
{
    switch (codec)
    {
        case Codec::aac:
        {
            // "mp4a" is preferred when both entries exist, so only a file with "enca" alone is
            // treated as encrypted.
            const auto isEncrypted = ! hasAtom (mp4Type ("mp4a")) && hasAtom (mp4Type ("enca"));
            const auto entryType = isEncrypted ? mp4Type ("enca") : mp4Type ("mp4a");
            const auto entry = readPayload (entryType);

            if (entry.getSize() < sampleEntrySize)
                return false;

            // The sample entry payload opens with 6 reserved bytes, a 2-byte data reference index
            // and 8 bytes of version, revision and vendor. That puts the channel count at 16 and
            // the sample size at 18.
            channels = entry.u16 (16);
            bits = entry.u16 (18);

            const auto mdhd = readPayload (mp4Type ("mdhd"));
            // Version 1 of mdhd has 64-bit creation and modification times, which moves the
            // timescale from offset 12 to offset 20. The track timescale is used as the sample
            // rate.
            const auto timescale = mdhd.u32 (mdhd.u8 (0) == 1 ? 20 : 12);
            sampleRate = (int) juce::jmin (timescale, (uint32_t) std::numeric_limits<int>::max());

            if (isEncrypted)
            {
                // This cannot be null here, because isEncrypted means "enca" was recorded.
                encryptedEntryOffset = Mp4BoxWalker::find (atomMap, entryType)->payloadOffset;
                schemeType = readPayload (mp4Type ("schm")).u32 (4);
            }

            break;
        }

        case Codec::alac:
        {
            const auto cookie = readPayload (mp4Type ("alac"));
            // The payload still carries its 4 version and flag bytes, so each cookie field sits 4
            // bytes later than in the cookie itself. Depth is at 5+4, channels at 9+4, average bit
            // rate at 16+4 and rate at 20+4.
            bits = cookie.u8 (9);
            channels = cookie.u8 (13);
            bitRate = (int) juce::jmin (cookie.u32 (20), (uint32_t) std::numeric_limits<int>::max());
            sampleRate = (int) juce::jmin (cookie.u32 (24), (uint32_t) std::numeric_limits<int>::max());
            break;
        }

        case Codec::flac:
        {
            // Version and flags, then the STREAMINFO block's 4-byte header; its
            // rate, channels and depth begin 10 bytes into the block.
            const auto dfla = readPayload (mp4Type ("dfLa"));
            // STREAMINFO packs 64 bits: 20 bits of rate, 3 of channels minus 1, 5 of depth minus 1
            // and 36 of total samples. For 44100 Hz stereo 16-bit audio, packed >> 44 gives 44100,
            // the channel field 1 gives 2 and the depth field 15 gives 16.
            const auto packed = dfla.u64 (18);
            sampleRate = (int) (packed >> 44);
            channels = (uint16_t) (((packed >> 41) & 0x7) + 1);
            bits = (uint16_t) (((packed >> 36) & 0x1f) + 1);
            length = (int) std::min<uint64_t> (packed & 0xfffffffffULL, (uint64_t) std::numeric_limits<int>::max());

            if (! dfla.contains (18, 8))
                return false;

            break;
        }

        case Codec::opus:
            // The rate is set to 48000 whatever input rate dOps names; the channel count is byte 1
            // of dOps.
            sampleRate = 48000;
            channels = readPayload (mp4Type ("dOps")).u8 (1);
            bits = 16;
            break;

        case Codec::none:
            return false;
    }

    return true;
}

void Mp4AtomParser::readFrameMap()
{
    // Fragmented files take their packets from the "trun" runs, and other files from the stbl
    // tables.
    Mp4FrameMapBuilder builder (*stream);

    if (! fragmentMaps.empty())
        builder.buildFromFragments (fragmentMaps);
    else
        builder.buildFromSampleTables (atomMap);

    frameMap = std::move (builder.getFrames());
    largestPacketSize = builder.getLargestPacketSize();
    largestPacketDuration = builder.getLargestPacketDuration();

    // The packets the file holds decide the length; a header ("sidx", the
    // stream information) that claims more describes audio that is not there.
    if (! frameMap.empty())
        length = (int) juce::jmin (builder.getTotalDuration(), (juce::int64) std::numeric_limits<int>::max());
}
} // namespace sndxfrm
