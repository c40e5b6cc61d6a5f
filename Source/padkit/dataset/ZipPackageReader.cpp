/*
 * Parses a zip package's central directory into a list of entries and opens streams over the data
 * of single entries. The constructor opens the file once and runs readDirectory. That method finds
 * the end record in the file's tail and follows a zip64 locator when one is present. It then
 * bounds-checks the count, size and offset, and walks each central header, merging in zip64 extra
 * fields. On any failure valid stays false and entries is emptied, so getEntry returns null for
 * every index. Each entry stream reopens the file, so the streams share only the parsed entries
 * and directoryStart.
 */
#include "padkit/dataset/ZipPackageReader.h"

namespace padkit::dataset
{
namespace
{
    // Zip fields are little-endian. read64 casts to signed, so a value with its top bit set comes
    // out negative and fails the later >= 0 checks.
    juce::uint16 read16 (const juce::uint8* p) { return juce::ByteOrder::littleEndianShort (p); }
    juce::uint32 read32 (const juce::uint8* p) { return juce::ByteOrder::littleEndianInt (p); }
    juce::int64 read64 (const juce::uint8* p) { return (juce::int64) juce::ByteOrder::littleEndianInt64 (p); }

    constexpr int endRecordSize = 22;
    // The end record's comment length is 16-bit, so the record starts at most 65535 + 22 bytes
    // before the end of the file.
    constexpr int maxCommentSize = 65535;
    constexpr int locatorSize = 20;
    constexpr int zip64EndRecordSize = 56;
    constexpr int centralHeaderSize = 46;
    constexpr int localHeaderSize = 30;
    constexpr juce::uint32 overflow32 = 0xffffffff;

    bool readAt (juce::FileInputStream& in, juce::int64 position, void* buffer, int size)
    {
        // A negative position is refused before seeking, and a short read counts as failure.
        return position >= 0 && in.setPosition (position) && in.read (buffer, size) == size;
    }

    juce::Time dosTimeToTime (juce::uint16 time, juce::uint16 date)
    {
        // A DOS date packs year-1980, a 1-based month and the day; the time stores seconds halved.
        // Example: date 0x5A21 gives year 1980+45=2025, month (0x2D1 & 15) - 1 = 0 (January, since
        // juce::Time months start at 0) and day 1.
        return { 1980 + (date >> 9), ((date >> 5) & 15) - 1, date & 31, time >> 11, (time >> 5) & 63, (time & 31) << 1 };
    }

    /** Replaces the 32-bit fields that say "see the zip64 field" by their
        64-bit values, in the order the format gives them. */
    bool readZip64Extra (const juce::uint8* extra, size_t size, ZipPackageReader::Entry& entry, bool bigUncompressed, bool bigCompressed, bool bigOffset)
    {
        // Extra data is a run of id/length pairs, and pos + 4 <= size keeps each 4-byte pair
        // header readable.
        for (size_t pos = 0; pos + 4 <= size;)
        {
            const auto id = read16 (extra + pos);
            const auto length = (size_t) read16 (extra + pos + 2);
            pos += 4;

            if (pos + length > size)
                return false;

            // Id 1 is the zip64 field. It holds only the values whose 32-bit field was 0xffffffff,
            // in the order uncompressed, compressed, offset.
            if (id == 1)
            {
                size_t field = pos;
                const auto take = [&] (juce::int64& value)
                {
                    // Bounded by this field's own length, not the whole extra area.
                    if (field + 8 > pos + length)
                        return false;

                    value = read64 (extra + field);
                    field += 8;
                    return value >= 0;
                };

                // The && chain keeps the order: field advances only for the values actually taken.
                return (! bigUncompressed || take (entry.uncompressedSize))
                       && (! bigCompressed || take (entry.compressedSize))
                       && (! bigOffset || take (entry.headerOffset));
            }

            pos += length;
        }

        // A field that says "see the zip64 field" without one is damage.
        return ! (bigUncompressed || bigCompressed || bigOffset);
    }
} // namespace

ZipPackageReader::ZipPackageReader (const juce::File& zipFile)
    : file (zipFile)
{
    juce::FileInputStream in (file);

    if (in.openedOk())
        valid = readDirectory (in);

    // A directory that failed partway may have pushed some entries already.
    if (! valid)
        entries.clear();
}

bool ZipPackageReader::readDirectory (juce::FileInputStream& in)
{
    const auto fileSize = in.getTotalLength();
    // Example: a 100-byte file reads all 100 bytes, while a 1 MB file reads only the last 65557.
    const auto tailSize = (int) juce::jmin (fileSize, (juce::int64) (endRecordSize + maxCommentSize));

    if (tailSize < endRecordSize)
        return false;

    juce::HeapBlock<juce::uint8> tail ((size_t) tailSize);

    if (! readAt (in, fileSize - tailSize, tail, tailSize))
        return false;

    // The end record nearest to the end of the file.
    int endRecord = -1;

    // Scans backwards from the last offset where a whole 22-byte record fits, so the match nearest
    // the end wins.
    for (int i = tailSize - endRecordSize; i >= 0; --i)
    {
        if (read32 (tail + i) == 0x06054b50)
        {
            endRecord = i;
            break;
        }
    }

    if (endRecord < 0)
        return false;

    const auto* end = tail + endRecord;
    const auto endPosition = fileSize - tailSize + endRecord;
    juce::int64 count = read16 (end + 10);
    juce::int64 directorySize = read32 (end + 12);
    directoryStart = read32 (end + 16);
    auto directoryLimit = endPosition;

    // The zip64 end record, found through its locator just before the end record.
    juce::uint8 locator[locatorSize];

    // The 20-byte locator sits directly before the end record, and its offset 8 holds the zip64
    // end record's position.
    if (endPosition >= locatorSize && readAt (in, endPosition - locatorSize, locator, locatorSize) && read32 (locator) == 0x07064b50)
    {
        const auto zip64End = read64 (locator + 8);
        juce::uint8 record[zip64EndRecordSize];

        // The zip64 record must fit entirely before the locator.
        if (zip64End < 0 || zip64End > endPosition - locatorSize - zip64EndRecordSize
            || ! readAt (in, zip64End, record, zip64EndRecordSize) || read32 (record) != 0x06064b50)
            return false;

        count = read64 (record + 32);
        directorySize = read64 (record + 40);
        directoryStart = read64 (record + 48);
        // The directory must then end before the zip64 record rather than the end record.
        directoryLimit = zip64End;
    }
    else if (count == 0xffff || directorySize == overflow32 || directoryStart == overflow32)
    {
        // Overflow markers without a zip64 record mean the values cannot be trusted.
        return false;
    }

    // Each central header takes at least 46 bytes, so a 460-byte directory allows at most 11
    // entries. The subtraction forms keep large values from overflowing.
    if (count < 0 || directorySize < 0 || directoryStart < 0 || directorySize > maxDirectoryBytes
        || count > directorySize / centralHeaderSize + 1 || directoryStart > directoryLimit - directorySize)
        return false;

    // Some writers store the offset just past the first header's signature.
    juce::uint8 signature[4];

    // Steps back only when the stated offset lacks the header signature and the four bytes before
    // it hold one.
    if (count > 0 && readAt (in, directoryStart, signature, 4) && read32 (signature) != 0x02014b50
        && readAt (in, directoryStart - 4, signature, 4) && read32 (signature) == 0x02014b50)
        directoryStart -= 4;

    // One extra byte keeps the block non-empty when the directory is.
    juce::HeapBlock<juce::uint8> directory ((size_t) directorySize + 1);

    if (directorySize > 0 && ! readAt (in, directoryStart, directory, (int) directorySize))
        return false;

    const auto size = (size_t) directorySize;
    size_t pos = 0;
    entries.reserve ((size_t) count);

    for (juce::int64 i = 0; i < count; ++i)
    {
        const auto* header = directory + pos;

        if (pos + centralHeaderSize > size || read32 (header) != 0x02014b50)
            return false;

        const auto nameLength = (size_t) read16 (header + 28);
        const auto extraLength = (size_t) read16 (header + 30);
        const auto commentLength = (size_t) read16 (header + 32);

        if (pos + centralHeaderSize + nameLength + extraLength + commentLength > size)
            return false;

        Entry entry;
        entry.method = read16 (header + 10);
        entry.fileTime = dosTimeToTime (read16 (header + 12), read16 (header + 14));
        entry.crc = read32 (header + 16);
        entry.compressedSize = read32 (header + 20);
        entry.uncompressedSize = read32 (header + 24);
        entry.headerOffset = read32 (header + 42);
        // The upper 16 bits of the external attributes hold a Unix mode, whose type nibble 0xa
        // marks a symbolic link.
        entry.isSymbolicLink = ((read32 (header + 38) >> 28) & 0xf) == 0xa;
        entry.filename = juce::String::fromUTF8 (reinterpret_cast<const char*> (header + centralHeaderSize), (int) nameLength);

        // The raw 32-bit fields, not the entry's values, decide which zip64 values the extra field
        // must carry.
        if (! readZip64Extra (header + centralHeaderSize + nameLength, extraLength, entry, read32 (header + 24) == overflow32, read32 (header + 20) == overflow32, read32 (header + 42) == overflow32))
            return false;

        // Every entry's data lies before the directory (written without sums a
        // hostile 64-bit value could overflow).
        if (entry.headerOffset > directoryStart - localHeaderSize || entry.compressedSize > directoryStart - entry.headerOffset - localHeaderSize)
            return false;

        entries.push_back (std::move (entry));
        pos += centralHeaderSize + nameLength + extraLength + commentLength;
    }

    // The end record must count every header of the directory.
    return pos == size;
}

const ZipPackageReader::Entry* ZipPackageReader::getEntry (int index) const noexcept
{
    // isPositiveAndBelow also rejects negative indexes.
    return juce::isPositiveAndBelow (index, getNumEntries()) ? &entries[(size_t) index] : nullptr;
}

std::unique_ptr<juce::InputStream> ZipPackageReader::createStreamForEntry (int index) const
{
    const auto* entry = getEntry (index);

    if (entry == nullptr || (entry->method != 0 && entry->method != 8))
        return {};

    auto data = createRawStreamForEntry (index);

    if (data == nullptr || entry->method == 0)
        return data;

    // The data is raw deflate with no zlib header. The decompressor takes ownership of the raw
    // stream and reports uncompressedSize as its length.
    return std::make_unique<juce::GZIPDecompressorInputStream> (data.release(), true, juce::GZIPDecompressorInputStream::deflateFormat, entry->uncompressedSize);
}

std::unique_ptr<juce::InputStream> ZipPackageReader::createRawStreamForEntry (int index) const
{
    const auto* entry = getEntry (index);

    if (entry == nullptr)
        return {};

    auto in = std::make_unique<juce::FileInputStream> (file);
    juce::uint8 header[localHeaderSize];

    if (! in->openedOk() || ! readAt (*in, entry->headerOffset, header, localHeaderSize) || read32 (header) != 0x04034b50)
        return {};

    // The local name and extra lengths can differ from the central ones, so the data start comes
    // from the local header.
    const auto dataStart = entry->headerOffset + localHeaderSize + read16 (header + 26) + read16 (header + 28);

    if (dataStart + entry->compressedSize > directoryStart)
        return {};

    // The subregion owns the file stream and limits reads to compressedSize bytes from dataStart.
    return std::make_unique<juce::SubregionStream> (in.release(), dataStart, entry->compressedSize, true);
}
} // namespace padkit::dataset
