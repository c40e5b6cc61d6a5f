#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Writes a zip package whose entries are compressed while they stream from
    disk, so memory stays bounded however large the files are (the framework's
    ZipFile::Builder holds each compressed entry in memory). The output must be
    seekable: each local header gets its sizes and checksum once the entry is
    written. Packages that would need the zip64 extension are refused, since
    the framework's zip reader could not open them again. */
class ZipPackageWriter
{
public:
    ZipPackageWriter() = default;

    void addFile (const juce::File& file, const juce::String& storedPath);
    void addEntry (const juce::MemoryBlock& data, const juce::String& storedPath, juce::Time time);

    int getNumEntries() const noexcept { return (int) items.size(); }

    /** Writes all entries at the given deflate level (0 stores them). Exceptions
        thrown by the stream (a cancelled progress callback) pass through. */
    juce::Result writeToStream (juce::OutputStream& out, int compressionLevel) const;

private:
    struct Item
    {
        juce::File file;
        juce::MemoryBlock data;
        bool fromMemory = false;
        juce::String storedPath;
        juce::Time time;
    };

    struct WrittenEntry
    {
        juce::String storedPath;
        juce::Time time;
        juce::uint32 crc = 0;
        juce::int64 compressedSize = 0, uncompressedSize = 0, headerOffset = 0;
        int method = 0;
    };

    static juce::Result writeEntry (juce::OutputStream& out, juce::int64 start, const Item& item, int compressionLevel, WrittenEntry& written);

    std::vector<Item> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZipPackageWriter)
};
} // namespace padkit::dataset
