#pragma once

#include "common/reader/FileReader/Mp4Types.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace sndxfrm
{
/** Walks the box tree of an ISO base media file and records the boxes a table
    names under their parents. Only the first box of a type is recorded per
    map (the first track, the first sample entry), except "trun".
*/
class Mp4BoxWalker
{
public:
    static constexpr uint32_t topLevel = 0;
    static constexpr int leaf = -1;

    /** A box type recorded under a parent; its children begin childOffset bytes
        into its payload, or it is not entered when childOffset is leaf. */
    struct TableEntry
    {
        uint32_t type;
        uint32_t parent;
        int childOffset;
    };

    struct Rules
    {
        const TableEntry* table = nullptr;
        size_t tableSize = 0;
        bool zeroSizeRunsToEnd = true;   // else a size of 0 ends the walk
        bool topEntriesAnywhere = false; // top-level types are accepted at any depth
        bool splitFragments = false;     // every "moof" (and its "mdat") gets a map of its own
        bool skipFreeform = false;       // "----" metadata boxes are never recorded
    };

    using FragmentMaps = std::vector<std::unique_ptr<std::vector<Mp4AtomInfo>>>;

    Mp4BoxWalker (juce::InputStream& stream, const Rules& rules);

    /** Walks the whole stream into map (and fragments, when splitting them). */
    void walk (std::vector<Mp4AtomInfo>& map, FragmentMaps* fragments);

    /** Finds the first box of a type among the boxes lying in [start, end). */
    static bool findBox (juce::InputStream& stream, juce::int64 start, juce::int64 end, uint32_t type, Mp4AtomInfo& result);

    static const Mp4AtomInfo* find (const std::vector<Mp4AtomInfo>& map, uint32_t type) noexcept;

private:
    struct Header
    {
        uint32_t type = 0;
        juce::int64 size = 0;
        uint32_t headerSize = 0;
    };

    static bool readHeader (juce::InputStream& stream, juce::int64 pos, juce::int64 end, bool zeroSizeRunsToEnd, Header& header);

    const TableEntry* lookUp (uint32_t type, uint32_t parent) const noexcept;
    void walkRange (juce::int64 start, juce::int64 end, uint32_t parent, std::vector<Mp4AtomInfo>* map, int depth);

    juce::InputStream& stream;
    const Rules rules;
    FragmentMaps* fragments = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Mp4BoxWalker)
};
} // namespace sndxfrm
