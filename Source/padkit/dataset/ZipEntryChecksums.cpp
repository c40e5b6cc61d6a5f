/*
 * Collects each zip entry's name and CRC-32 by parsing the end record and central directory by
 * hand. The constructor reads the file tail, finds the end record, locates the directory and walks
 * its headers. Any failed step returns early with valid still false, so entries may be partial,
 * but isValid() reports this. getChecksum answers only when both index and name match.
 */
#include "padkit/dataset/ZipEntryChecksums.h"

namespace padkit::dataset
{
namespace
{
    juce::uint32 readLE32 (const juce::uint8* p) { return juce::ByteOrder::littleEndianInt (p); }
    juce::uint16 readLE16 (const juce::uint8* p) { return juce::ByteOrder::littleEndianShort (p); }

    constexpr int endRecordSize = 22;
    constexpr int maxCommentSize = 65535;
} // namespace

ZipEntryChecksums::ZipEntryChecksums (const juce::File& zipFile)
{
    juce::FileInputStream in (zipFile);

    if (! in.openedOk())
        return;

    const auto fileSize = in.getTotalLength();
    // The end record is 22 bytes plus a comment of at most 65535, so it lies within the last 65557
    // bytes; a shorter file is read whole.
    const auto tailSize = (int) juce::jmin (fileSize, (juce::int64) (endRecordSize + maxCommentSize));

    if (tailSize < endRecordSize)
        return;

    juce::HeapBlock<juce::uint8> tail ((size_t) tailSize);

    if (! in.setPosition (fileSize - tailSize) || in.read (tail, tailSize) != tailSize)
        return;

    // The end record nearest to the end of the file, as the framework finds it.
    int endRecord = -1;

    for (int i = tailSize - endRecordSize; i >= 0; --i)
    {
        if (readLE32 (tail + i) == 0x06054b50)
        {
            endRecord = i;
            break;
        }
    }

    if (endRecord < 0)
        return;

    // The entry count is at offset 10 and the directory offset at offset 16 of the end record.
    const auto numEntries = (int) readLE16 (tail + endRecord + 10);
    auto directoryOffset = (juce::int64) readLE32 (tail + endRecord + 16);

    // The lower bound of 4 leaves room for the step back by 4 below.
    if (directoryOffset < 4 || directoryOffset >= fileSize)
        return;

    // Some writers store the offset just past the first header's signature.
    in.setPosition (directoryOffset);

    if (in.readInt() != 0x02014b50)
    {
        in.setPosition (directoryOffset - 4);

        if (in.readInt() == 0x02014b50)
            directoryOffset -= 4;
    }

    // The block runs from the directory to the end of the file, end record included; the bounds
    // checks below keep every header read inside it.
    const auto directorySize = (size_t) (fileSize - directoryOffset);
    juce::MemoryBlock directory;
    in.setPosition (directoryOffset);

    if (in.readIntoMemoryBlock (directory, (juce::pointer_sized_int) directorySize) != directorySize)
        return;

    const auto* data = static_cast<const juce::uint8*> (directory.getData());
    size_t pos = 0;

    for (int i = 0; i < numEntries; ++i)
    {
        // Each header has 46 fixed bytes (CRC at 16, name length at 28, extra and comment lengths
        // at 30 and 32), followed by those three variable fields.
        if (pos + 46 > directorySize || readLE32 (data + pos) != 0x02014b50)
            return;

        const auto nameLength = (size_t) readLE16 (data + pos + 28);

        if (pos + 46 + nameLength > directorySize)
            return;

        entries.push_back ({ juce::String::fromUTF8 (reinterpret_cast<const char*> (data + pos + 46), (int) nameLength),
                             readLE32 (data + pos + 16) });

        pos += 46 + nameLength + readLE16 (data + pos + 30) + readLE16 (data + pos + 32);
    }

    valid = true;
}

std::optional<juce::uint32> ZipEntryChecksums::getChecksum (int index, const juce::String& name) const
{
    if (! juce::isPositiveAndBelow (index, size()) || entries[(size_t) index].name != name)
        return std::nullopt;

    return entries[(size_t) index].crc;
}
} // namespace padkit::dataset
