#pragma once

#include "common/CheckedFileWriter.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace padkit::dataset
{
/** Reads back what an export wrote, from the drive itself rather than from
    the page cache, and compares it with what was written: a failing or
    counterfeit USB stick accepts every write and returns other bytes later.

    remember() notes each file's CRC-32 as it was written (taken by the
    checked writer on the way, or read once from the page cache where it was
    not); verify() is called once the drive has been synced, drops each file
    from the page cache (only clean pages can be dropped, hence after the
    sync) and reads it again, several files at a time and the next one asked
    for ahead: reading back is most of an export's time, and a drive answers
    reads it has queued faster.

    remember() and verify() are called by one thread; verify() reads on
    threads of its own besides it. */
class ExportVerifier
{
public:
    using Checksum = common::CheckedFileWriter::Checksum;

    /** Notes a file whose checksum is known. False when it is not known. */
    bool remember (const juce::File& file, Checksum written);

    /** Notes the checksum of a file just written, read from the page cache.
        False when it cannot be read. */
    bool remember (const juce::File& file);

    /** The first noted file whose bytes on the drive differ from what was
        written or cannot be read, or an empty file when all match. The
        callback gets the share of bytes read so far (0 to 1), on the calling
        thread. */
    juce::File verify (const std::function<void (double)>& progress) const;

    bool isEmpty() const noexcept { return files.empty(); }

private:
    /** The checksum of a file as it is now, read from the page cache where it
        is there; an unknown one when it cannot be read. */
    static Checksum read (const juce::File& file, const std::function<void (juce::int64)>& onBytes = {});

    /** Drops the file from the page cache and has the drive start reading
        it back in, so that its reading waits less. */
    static void fetchFromTheDrive (const juce::File& file);

    struct Written
    {
        juce::File file;
        Checksum checksum;
    };

    std::vector<Written> files;
    juce::int64 totalBytes = 0;
};
} // namespace padkit::dataset
