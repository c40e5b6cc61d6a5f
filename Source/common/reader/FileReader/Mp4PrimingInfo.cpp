#include "common/reader/FileReader/Mp4PrimingInfo.h"

#include "common/reader/FileReader/BigEndianBytes.h"
#include "common/reader/FileReader/Mp4BoxWalker.h"

namespace sndxfrm
{
namespace
{
    // Metadata with cover art is large, the tag itself is not: look no further.
    constexpr juce::int64 maxUserDataBytes = 1 << 20;

    // No encoder primes with more than a few packets; larger values are damage.
    constexpr juce::int64 maxPriming = 1 << 20;

    // Far beyond any audio we take (hours at any rate), and small enough that
    // converting it between timescales cannot overflow.
    constexpr juce::int64 maxDuration = (juce::int64) 1 << 40;

    // The timescale lies within the first 24 bytes of "mvhd" and "mdhd"; only
    // the first few edits matter.
    constexpr juce::int64 headerBytes = 24;
    constexpr juce::int64 maxEditListBytes = 8 + 64 * 20;

    juce::int64 timescaleOf (const BigEndianBytes& header) noexcept
    {
        // "mvhd" and "mdhd" share the layout: version, flags, two times (32 or
        // 64 bits), then the timescale.
        return header.u32 (header.u8 (0) == 1 ? 20 : 12);
    }
} // namespace

Mp4PrimingInfo Mp4PrimingInfo::read (juce::InputStream& stream, const std::vector<Mp4AtomInfo>& map)
{
    Mp4PrimingInfo info;

    if (const auto* mdhd = Mp4BoxWalker::find (map, mp4Type ("mdhd")))
        info.timescale = timescaleOf (BigEndianBytes::read (stream, mdhd->payloadOffset, juce::jmin ((juce::int64) mdhd->payloadSize, headerBytes)));

    if (! info.readEditList (stream, map))
        info.readSmpbTag (stream, map);

    return info;
}

bool Mp4PrimingInfo::readEditList (juce::InputStream& stream, const std::vector<Mp4AtomInfo>& map)
{
    const auto* trak = Mp4BoxWalker::find (map, mp4Type ("trak"));
    const auto* elst = Mp4BoxWalker::find (map, mp4Type ("elst"));
    const auto* mvhd = Mp4BoxWalker::find (map, mp4Type ("mvhd"));

    // Only the first track's edits describe the audio we read.
    if (trak == nullptr || elst == nullptr || elst->payloadOffset < trak->payloadOffset
        || elst->getPayloadEnd() > trak->getPayloadEnd())
        return false;

    const auto bytes = BigEndianBytes::read (stream, elst->payloadOffset, juce::jmin ((juce::int64) elst->payloadSize, maxEditListBytes));
    const bool wide = bytes.u8 (0) == 1;
    const size_t entrySize = wide ? 20 : 12;
    const auto count = juce::jmin ((size_t) bytes.u32 (4), bytes.getSize() >= 8 ? (bytes.getSize() - 8) / entrySize : 0);

    for (size_t i = 0; i < count; ++i)
    {
        const auto entry = 8 + i * entrySize;
        const auto segmentDuration = wide ? (juce::int64) bytes.u64 (entry) : (juce::int64) bytes.u32 (entry);
        const auto mediaTime = wide ? (juce::int64) bytes.u64 (entry + 8) : (juce::int64) (int32_t) bytes.u32 (entry + 4);

        // An empty edit (media time -1) only delays the track; the audio begins with the next.
        if (mediaTime == -1)
            continue;

        if (mediaTime < 0 || mediaTime > maxPriming || segmentDuration < 0)
            return false;

        source = Source::editList;
        priming = mediaTime;
        duration = -1;

        // The duration counts in the movie's timescale; 0 means "to the end" in fragmented files.
        const auto movieTimescale = mvhd != nullptr ? timescaleOf (BigEndianBytes::read (stream, mvhd->payloadOffset, juce::jmin ((juce::int64) mvhd->payloadSize, headerBytes))) : 0;

        if (segmentDuration > 0 && movieTimescale > 0 && timescale > 0 && segmentDuration < maxDuration / timescale)
        {
            duration = (segmentDuration * timescale + movieTimescale / 2) / movieTimescale;
            durationTolerance = (timescale + movieTimescale - 1) / movieTimescale;
        }

        return true;
    }

    return false;
}

Mp4PrimingInfo::Trim Mp4PrimingInfo::getTrim (juce::int64 decodedFrames, int outputRate) const noexcept
{
    if (source == Source::none || timescale <= 0 || outputRate <= 0)
        return {};

    // The file counts in its media timescale; the reader counts output frames
    // (twice as many where SBR doubles the rate).
    auto toFrames = [this, outputRate] (juce::int64 v)
    { return v * outputRate / timescale; };

    Trim trim;
    trim.leading = toFrames (priming);

    if (duration >= 0)
    {
        // An edit's duration counts in the movie's coarser ticks (ffmpeg writes
        // milliseconds): where the packets end within one tick of it, their
        // end is the exact one.
        const auto available = decodedFrames - trim.leading;
        trim.total = toFrames (duration);

        if (std::abs (available - trim.total) <= toFrames (durationTolerance))
            trim.total = available;
    }

    return trim;
}

bool Mp4PrimingInfo::readSmpbTag (juce::InputStream& stream, const std::vector<Mp4AtomInfo>& map)
{
    const auto* udta = Mp4BoxWalker::find (map, mp4Type ("udta"));

    if (udta == nullptr)
        return false;

    const auto bytes = BigEndianBytes::read (stream, udta->payloadOffset, juce::jmin ((juce::int64) udta->payloadSize, maxUserDataBytes));
    const auto* begin = bytes.getData();
    const auto* end = begin + bytes.getSize();
    const char name[] = "iTunSMPB";
    const auto* found = std::search (begin, end, name, name + 8);

    if (found == end)
        return false;

    // The value follows in the next "data" box: size, type, data type, locale, text.
    const char dataType[] = "data";
    const auto* searchEnd = found + juce::jmin ((std::ptrdiff_t) 64, end - found);
    const auto* data = std::search (found + 8, searchEnd, dataType, dataType + 4);

    if (data == searchEnd || data - 4 < begin)
        return false;

    const auto boxStart = (size_t) (data - 4 - begin);
    const auto boxSize = (size_t) bytes.u32 (boxStart);

    if (boxSize < 16 || ! bytes.contains (boxStart, boxSize))
        return false;

    return parseSmpbText (juce::String::fromUTF8 ((const char*) begin + boxStart + 16, (int) (boxSize - 16)));
}

bool Mp4PrimingInfo::parseSmpbText (const juce::String& text)
{
    // " 00000000 00000840 000001CC 0000000000046C34 ...": a reserved field,
    // priming, padding and the original length, in hexadecimal.
    const auto fields = juce::StringArray::fromTokens (text.trim(), " ", "");

    if (fields.size() < 4)
        return false;

    for (int i = 0; i < 4; ++i)
        if (fields[i].isEmpty() || ! fields[i].containsOnly ("0123456789abcdefABCDEF") || fields[i].length() > 16)
            return false;

    const auto primingValue = fields[1].getHexValue64();
    const auto length = fields[3].getHexValue64();

    if (primingValue < 0 || primingValue > maxPriming || length < 0 || length > maxDuration)
        return false;

    source = Source::iTunSmpb;
    priming = primingValue;
    duration = length > 0 ? length : -1;
    return true;
}
} // namespace sndxfrm
