/*
 * Walks ISO box headers recursively over byte ranges of a stream. Into a flat map it records each
 * box that the rules' table names under its parent, with the box's payload offset and size. Each
 * child range is clipped to its parent's end and the depth is capped, so a truncated or overlong
 * box ends its level. With fragment splitting on, each "moof", and an "mdat" that follows it, go
 * into a map of their own.
 */
#include "common/reader/FileReader/Mp4BoxWalker.h"

#include "common/reader/FileReader/BigEndianBytes.h"

namespace sndxfrm
{
namespace
{
    // The tables nest a handful of levels; anything deeper is hostile.
    constexpr int maxDepth = 16;

    // Offsets in the maps are 32-bit.
    constexpr juce::int64 maxOffset = 0xffffffffLL;
} // namespace

Mp4BoxWalker::Mp4BoxWalker (juce::InputStream& s, const Rules& r)
    : stream (s)
    , rules (r)
{
}

void Mp4BoxWalker::walk (std::vector<Mp4AtomInfo>& map, FragmentMaps* fragmentMaps)
{
    fragments = rules.splitFragments ? fragmentMaps : nullptr;
    // getTotalLength can be negative for a stream of unknown length, and then nothing is walked.
    const auto total = juce::jmin (stream.getTotalLength(), maxOffset);

    if (total > 0)
        walkRange (0, total, topLevel, &map, 0);
}

const Mp4AtomInfo* Mp4BoxWalker::find (const std::vector<Mp4AtomInfo>& map, uint32_t type) noexcept
{
    for (auto& atom : map)
        if (atom.type == type)
            return &atom;

    return nullptr;
}

bool Mp4BoxWalker::readHeader (juce::InputStream& s, juce::int64 pos, juce::int64 end, bool zeroSizeRunsToEnd, Header& header)
{
    if (end - pos < 8)
        return false;

    // Up to 16 bytes are read so that a 64-bit size can be taken in one read; an ordinary 8-byte
    // header needs only the first 8.
    const auto bytes = BigEndianBytes::read (s, pos, 16);

    if (bytes.getSize() < 8)
        return false;

    header.type = bytes.u32 (4);
    header.headerSize = 8;
    header.size = bytes.u32 (0);

    // A size of 1 means a 64-bit size follows the type. For example, 00 00 00 01 "mdat" followed
    // by 0x0000000100000010 gives a box of 4 GiB plus 16 bytes with a 16-byte header.
    if (header.size == 1)
    {
        const auto large = bytes.u64 (8);

        if (bytes.getSize() < 16 || large == 0 || large > (uint64_t) std::numeric_limits<juce::int64>::max())
            return false;

        header.size = (juce::int64) large;
        header.headerSize = 16;
    }
    else if (header.size == 0)
    {
        if (! zeroSizeRunsToEnd)
            return false;

        // A size of 0 makes the box run to the end of the enclosing range.
        header.size = end - pos;
    }

    // A box must at least hold its own header.
    return header.size >= (juce::int64) header.headerSize;
}

const Mp4BoxWalker::TableEntry* Mp4BoxWalker::lookUp (uint32_t type, uint32_t parent) const noexcept
{
    for (size_t i = 0; i < rules.tableSize; ++i)
    {
        const auto& entry = rules.table[i];

        // With topEntriesAnywhere, a top-level type matches under any parent; otherwise the parent
        // must match exactly. The first matching row wins.
        if (entry.type == type && (entry.parent == parent || (rules.topEntriesAnywhere && entry.parent == topLevel)))
            return &entry;
    }

    return nullptr;
}

void Mp4BoxWalker::walkRange (juce::int64 start, juce::int64 end, uint32_t parent, std::vector<Mp4AtomInfo>* map, int depth)
{
    if (depth > maxDepth)
        return;

    static constexpr auto moof = mp4Type ("moof");
    static constexpr auto mdat = mp4Type ("mdat");
    static constexpr auto trun = mp4Type ("trun");
    static constexpr auto freeform = mp4Type ("----");

    for (auto pos = start; pos < end;)
    {
        Header header;

        if (! readHeader (stream, pos, end, rules.zeroSizeRunsToEnd, header))
            return;

        // A box that claims to run past its parent is cut at the parent's end. Boxes with an empty
        // payload are not recorded.
        const auto boxEnd = juce::jmin (end, pos + header.size);
        const auto* entry = (rules.skipFreeform && header.type == freeform) ? nullptr : lookUp (header.type, parent);

        if (entry != nullptr && boxEnd > pos + header.headerSize)
        {
            auto* target = map;

            if (fragments != nullptr && header.type == moof)
            {
                fragments->push_back (std::make_unique<std::vector<Mp4AtomInfo>>());
                target = fragments->back().get();
            }
            else if (fragments != nullptr && header.type == mdat && ! fragments->empty())
            {
                target = fragments->back().get();
            }

            // A type already in the target map is skipped, children included, which drops a second
            // track or a second sample entry. "trun" is recorded every time because one fragment
            // can hold several runs.
            if (header.type == trun || find (*target, header.type) == nullptr)
            {
                Mp4AtomInfo info;
                info.type = header.type;
                info.headerSize = header.headerSize;
                info.payloadOffset = (uint32_t) (pos + header.headerSize);
                info.payloadSize = (uint32_t) (boxEnd - info.payloadOffset);
                target->push_back (info);

                if (entry->childOffset != leaf)
                    walkRange ((juce::int64) info.payloadOffset + entry->childOffset, boxEnd, header.type, target, depth + 1);
            }
        }

        // A box that overruns the range is the last one read at this level.
        if (header.size > end - pos)
            return;

        pos += header.size;
    }
}

bool Mp4BoxWalker::findBox (juce::InputStream& s, juce::int64 start, juce::int64 end, uint32_t type, Mp4AtomInfo& result)
{
    for (auto pos = start; pos < end;)
    {
        Header header;

        // Unlike in the walk, a size of 0 is always rejected here.
        if (! readHeader (s, pos, end, false, header))
            return false;

        if (header.type == type)
        {
            const auto boxEnd = juce::jmin (end, pos + header.size);
            result.type = type;
            result.headerSize = header.headerSize;
            result.payloadOffset = (uint32_t) (pos + header.headerSize);
            result.payloadSize = (uint32_t) juce::jmax ((juce::int64) 0, boxEnd - result.payloadOffset);
            return true;
        }

        if (header.size > end - pos)
            return false;

        pos += header.size;
    }

    return false;
}
} // namespace sndxfrm
