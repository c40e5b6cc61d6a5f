#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Writes a zip package whose entries are compressed while they stream from
    disk, so memory stays bounded however large the files are (the framework's
    ZipFile::Builder holds each compressed entry in memory).

    The entries are cut into pieces of pieceSize bytes that worker threads
    deflate ahead of the writer, at most a fixed number of pieces in flight;
    the writer puts them out in order, so the result is one ordinary deflate
    stream per entry. The zip64 extensions are used only where a size, an
    offset or the number of entries needs them: a package under 4 GB with
    fewer than 65535 entries is a plain zip that any reader opens.

    The output must be seekable: each local header gets its sizes and checksum
    once the entry is written. Writing happens on the calling thread, so a
    stream that throws (a cancelled progress callback) stops the work there;
    the pieces in flight are finished and dropped before the exception leaves. */
class ZipPackageWriter
{
public:
    ZipPackageWriter() = default;

    void addFile (const juce::File& file, const juce::String& storedPath);
    void addEntry (const juce::MemoryBlock& data, const juce::String& storedPath, juce::Time time);

    int getNumEntries() const noexcept { return (int) items.size(); }

    /** Writes all entries at the given deflate level (0 stores them) on
        numThreads worker threads (0: one per core). */
    juce::Result writeToStream (juce::OutputStream& out, int compressionLevel, int numThreads = 0) const;

    /** The piece of an entry that one worker deflates at a time. */
    static constexpr size_t pieceSize = 4 << 20;

private:
    struct Item
    {
        juce::File file;
        juce::MemoryBlock data;
        bool fromMemory = false;
        juce::String storedPath;
        juce::Time time;
    };

    std::vector<Item> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZipPackageWriter)
};
} // namespace padkit::dataset
