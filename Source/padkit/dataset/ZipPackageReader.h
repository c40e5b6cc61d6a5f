#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Reads the directory of a zip package, zip64 included (sizes and offsets
    past 4 GB, more than 65535 entries), and streams its entries.

    Everything read from the file is checked before it is used: the end
    records and the directory must lie inside the file, the directory must
    hold exactly the entries the end record counts, and every entry's data
    must lie before the directory. A package that fails any of this is not
    valid; its entries are never offered. The directory is read whole, but
    it is small (a few hundred bytes per entry) and its size is limited. */
class ZipPackageReader
{
public:
    struct Entry
    {
        juce::String filename;
        juce::Time fileTime;
        juce::int64 compressedSize = 0;
        juce::int64 uncompressedSize = 0;
        juce::int64 headerOffset = 0;
        juce::uint32 crc = 0;
        int method = 0;
        bool isSymbolicLink = false;
    };

    explicit ZipPackageReader (const juce::File& zipFile);

    bool isValid() const noexcept { return valid; }
    int getNumEntries() const noexcept { return (int) entries.size(); }

    /** Null when the index is out of range. */
    const Entry* getEntry (int index) const noexcept;

    /** The entry's uncompressed bytes, or null when its local header is
        damaged or its method is neither stored nor deflated. The stream does
        not check the size or the checksum: the caller does, as it copies. */
    std::unique_ptr<juce::InputStream> createStreamForEntry (int index) const;

    /** The entry's bytes as they are stored (deflated for method 8), or null
        when its local header is damaged. */
    std::unique_ptr<juce::InputStream> createRawStreamForEntry (int index) const;

    /** A directory larger than this is refused before it is read. */
    static constexpr juce::int64 maxDirectoryBytes = 64 << 20;

private:
    bool readDirectory (juce::FileInputStream& in);

    juce::File file;
    std::vector<Entry> entries;
    juce::int64 directoryStart = 0;
    bool valid = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZipPackageReader)
};
} // namespace padkit::dataset
