/*
 * Turns a track's sample tables, or its movie fragments, into a list of packets with file offset,
 * byte size, first sample index and duration. Both builders feed append(). It checks each packet
 * against the current data window and the 32-bit limits and keeps the running totals, and the
 * first packet it refuses ends the map. dataStart and dataEnd start out covering the whole stream
 * and are narrowed to each fragment's "mdat" payload.
 */
#include "common/reader/FileReader/Mp4FrameMapBuilder.h"

#include "common/reader/FileReader/BigEndianBytes.h"

namespace sndxfrm
{
Mp4FrameMapBuilder::Mp4FrameMapBuilder (juce::InputStream& s)
    : stream (s)
    , streamLength (s.getTotalLength())
    , dataEnd (streamLength)
{
}

bool Mp4FrameMapBuilder::append (juce::int64 offset, uint32_t size, uint32_t duration)
{
    // A packet must lie inside the file, and offsets and sample indices are 32-bit.
    if (size == 0 || size > FileReader::FrameInfo::sizeMask || offset < dataStart
        || offset + size > dataEnd || offset > std::numeric_limits<int32_t>::max()
        || nextFirstSample + duration > std::numeric_limits<int32_t>::max()
        || frames.size() >= maxFrames)
        return false;

    // firstSample is the sum of all earlier durations, so packets of 1024 samples get 0, 1024,
    // 2048 and so on.
    FileReader::FrameInfo info;
    info.offset = (int32_t) offset;
    info.firstSample = (int32_t) nextFirstSample;
    info.sampleCount = (int32_t) duration;
    info.size = size;
    frames.push_back (info);

    largestSize = juce::jmax (largestSize, size);
    largestDuration = juce::jmax (largestDuration, duration);
    nextFirstSample += duration;
    return true;
}

void Mp4FrameMapBuilder::buildFromSampleTables (const std::vector<Mp4AtomInfo>& map, int deltaShift)
{
    const auto* sttsAtom = Mp4BoxWalker::find (map, mp4Type ("stts"));
    const auto* stscAtom = Mp4BoxWalker::find (map, mp4Type ("stsc"));
    const auto* stszAtom = Mp4BoxWalker::find (map, mp4Type ("stsz"));
    const auto* stcoAtom = Mp4BoxWalker::find (map, mp4Type ("stco"));
    const auto* co64Atom = Mp4BoxWalker::find (map, mp4Type ("co64"));

    if (sttsAtom == nullptr || stscAtom == nullptr || stszAtom == nullptr || (stcoAtom == nullptr && co64Atom == nullptr))
        return;

    auto readPayload = [this] (const Mp4AtomInfo& atom)
    { return BigEndianBytes::read (stream, atom.payloadOffset, atom.payloadSize); };

    // Entry counts are trusted only as far as the payload holds entries.
    const auto sttsBytes = readPayload (*sttsAtom);
    // Each stts entry is a sample count and a delta, 8 bytes in all; deltaShift scales every delta
    // by a power of two.
    std::vector<StrStts> stts (juce::jmin ((size_t) sttsBytes.u32 (4), sttsBytes.getSize() / 8));

    for (size_t i = 0; i < stts.size(); ++i)
        stts[i] = { sttsBytes.u32 (8 + i * 8), sttsBytes.u32 (12 + i * 8) << deltaShift };

    const bool wide = stcoAtom == nullptr;
    const auto chunkBytes = readPayload (wide ? *co64Atom : *stcoAtom);
    const size_t entrySize = wide ? 8 : 4;
    // co64 is used only when there is no stco.
    const auto chunkCount = juce::jmin ((size_t) chunkBytes.u32 (4), chunkBytes.getSize() / entrySize);

    // Only the low 32 bits of a 64-bit chunk offset are kept.
    auto chunkOffset = [&] (size_t chunk)
    { return (juce::int64) (wide ? (uint32_t) chunkBytes.u64 (8 + chunk * 8) : chunkBytes.u32 (8 + chunk * 4)); };

    const auto stscBytes = readPayload (*stscAtom);
    std::vector<StrStsc> stsc (juce::jmin ((size_t) stscBytes.u32 (4), stscBytes.getSize() / 12));

    for (size_t i = 0; i < stsc.size(); ++i)
        stsc[i] = { stscBytes.u32 (8 + i * 12), stscBytes.u32 (12 + i * 12), stscBytes.u32 (16 + i * 12) };

    // A sentinel entry whose first chunk lies past the last chunk stops the advance loops without
    // a separate bounds check.
    stsc.push_back ({ (uint32_t) chunkCount + 1, 0, 0 });

    const auto stszBytes = readPayload (*stszAtom);
    const auto uniformSize = stszBytes.u32 (4);
    auto sampleCount = (size_t) stszBytes.u32 (8);

    // When the uniform size is 0, each sample has its own 4-byte size after the 12-byte header,
    // and the count is capped to the entries present.
    if (uniformSize == 0)
        sampleCount = juce::jmin (sampleCount, stszBytes.getSize() >= 12 ? (stszBytes.getSize() - 12) / 4 : 0);

    if (chunkCount == 0 || stts.empty() || stsc.size() < 2)
        return;

    frames.reserve (juce::jmin (sampleCount, maxFrames));

    size_t chunk = 0, stscIndex = 0, sttsIndex = 0;
    uint32_t inChunk = 0, sttsUsed = 0;
    auto offset = chunkOffset (0);

    // Chunks before the first "stsc" entry's first chunk have no sample count: start there.
    while (stscIndex + 1 < stsc.size() && stsc[stscIndex + 1].firstChunk <= 1)
        ++stscIndex;

    for (size_t sample = 0; sample < sampleCount; ++sample)
    {
        while (sttsIndex < stts.size() && sttsUsed >= stts[sttsIndex].sampleCount)
        {
            ++sttsIndex;
            sttsUsed = 0;
        }

        if (sttsIndex >= stts.size() || chunk >= chunkCount)
            break;

        const auto size = uniformSize != 0 ? uniformSize : stszBytes.u32 (12 + sample * 4);

        if (! append (offset, size, stts[sttsIndex].sampleDelta))
            break;

        offset += size;
        ++sttsUsed;

        // After samplesPerChunk samples the offset jumps to the next chunk; within a chunk,
        // samples follow each other. stsc numbers chunks from 1, hence chunk + 1. With entries {1,
        // 10} and {3, 5} and 4 chunks, chunks 1 and 2 hold 10 packets each and chunks 3 and 4 hold
        // 5.
        if (++inChunk >= stsc[stscIndex].samplesPerChunk)
        {
            inChunk = 0;

            if (++chunk >= chunkCount)
                break;

            offset = chunkOffset (chunk);

            while (stscIndex + 1 < stsc.size() && chunk + 1 >= stsc[stscIndex + 1].firstChunk)
                ++stscIndex;
        }
    }
}

void Mp4FrameMapBuilder::buildFromFragments (const Mp4BoxWalker::FragmentMaps& fragments)
{
    for (auto& fragment : fragments)
    {
        const auto* moof = Mp4BoxWalker::find (*fragment, mp4Type ("moof"));
        const auto* tfhdAtom = Mp4BoxWalker::find (*fragment, mp4Type ("tfhd"));
        const auto* mdat = Mp4BoxWalker::find (*fragment, mp4Type ("mdat"));

        // A fragment missing any of these ends the whole map, keeping the packets of earlier
        // fragments.
        if (moof == nullptr || tfhdAtom == nullptr || mdat == nullptr)
            return;

        // A fragment's packets lie in its own media data: a run that points
        // elsewhere (into the boxes, another fragment, past the end) is damage,
        // and the map ends with the last packet the file really holds.
        dataStart = mdat->payloadOffset;
        dataEnd = juce::jmin (streamLength, (juce::int64) mdat->getPayloadEnd());

        const auto tfhd = BigEndianBytes::read (stream, tfhdAtom->payloadOffset, tfhdAtom->payloadSize);
        const auto tfhdFlags = tfhd.u24 (1);
        size_t pos = 8; // version, flags, track ID
        // Without an explicit base offset, offsets count from the start of the "moof" box.
        juce::int64 baseOffset = moof->getBoxOffset();

        // The optional tfhd fields follow the track ID in flag order. They are the base offset
        // (0x1, 8 bytes, of which the low 32 bits are kept), the description index (0x2), the
        // default duration (0x8) and the default size (0x10).
        if ((tfhdFlags & 0x1) != 0)
        {
            baseOffset = (juce::int64) (uint32_t) tfhd.u64 (pos);
            pos += 8;
        }

        if ((tfhdFlags & 0x2) != 0)
            pos += 4;

        uint32_t defaultDuration = 0, defaultSize = 0;

        if ((tfhdFlags & 0x8) != 0)
        {
            defaultDuration = tfhd.u32 (pos);
            pos += 4;
        }

        if ((tfhdFlags & 0x10) != 0)
            defaultSize = tfhd.u32 (pos);

        // A run without its own data offset continues where the previous run in this fragment
        // ended.
        auto dataOffset = baseOffset;

        for (auto& atom : *fragment)
        {
            if (atom.type != mp4Type ("trun"))
                continue;

            const auto trun = BigEndianBytes::read (stream, atom.payloadOffset, atom.payloadSize);
            const auto flags = trun.u24 (1);
            auto count = (size_t) trun.u32 (4);
            size_t p = 8;

            if ((flags & 0x1) != 0)
            {
                // The run's data offset is signed and relative to the base.
                dataOffset = baseOffset + (int32_t) trun.u32 (p);
                p += 4;
            }

            if ((flags & 0x4) != 0)
                p += 4;

            size_t perSample = 0;

            // The per-sample fields are duration, size, flags and composition offset, 4 bytes
            // each. For example, flags 0x301 give 8 bytes per sample, and a 40-byte payload with a
            // data offset holds (40 - 12) / 8 = 3 samples.
            for (auto bit : { 0x100u, 0x200u, 0x400u, 0x800u })
                if ((flags & bit) != 0)
                    perSample += 4;

            if (perSample > 0)
                count = juce::jmin (count, trun.getSize() > p ? (trun.getSize() - p) / perSample : 0);

            for (size_t i = 0; i < count; ++i)
            {
                auto duration = defaultDuration;
                auto size = defaultSize;

                if ((flags & 0x100) != 0)
                {
                    duration = trun.u32 (p);
                    p += 4;
                }

                if ((flags & 0x200) != 0)
                {
                    size = trun.u32 (p);
                    p += 4;
                }

                p += ((flags & 0x400) != 0 ? 4 : 0) + ((flags & 0x800) != 0 ? 4 : 0);

                // A rejected packet ends the whole map, including any later fragments.
                if (! append (dataOffset, size, duration))
                    return;

                dataOffset += size;
            }
        }
    }
}
} // namespace sndxfrm
