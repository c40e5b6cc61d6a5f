#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace padkit::dataset
{
/** Reads back what an export wrote, from the drive itself rather than from
    the page cache, and compares it with what was written: a failing or
    counterfeit USB stick accepts every write and returns other bytes later.

    remember() takes each file's CRC-32 right after it was written; verify()
    is called once the drive has been synced, drops each file from the page
    cache (only clean pages can be dropped, hence after the sync) and reads
    it again. Used by one thread. */
class ExportVerifier
{
public:
    /** Notes the checksum of a file just written, which will lie at finalPlace
        when verify() runs. False when it cannot be read. */
    bool remember (const juce::File& written, const juce::File& finalPlace);

    /** The first file whose bytes on the drive differ from what was written
        or cannot be read, or an empty file when all match. The callback gets
        the share of bytes read so far (0 to 1). */
    juce::File verify (const std::function<void (double)>& progress) const;

    bool isEmpty() const noexcept { return files.empty(); }

private:
    struct Checksum
    {
        juce::uint32 crc = 0;
        juce::int64 size = -1;
    };

    struct Written
    {
        juce::File file;
        Checksum checksum;
    };

    static Checksum read (const juce::File& file, bool fromTheDrive, const std::function<void (juce::int64)>& onBytes);

    std::vector<Written> files;
    juce::int64 totalBytes = 0;
};
} // namespace padkit::dataset
