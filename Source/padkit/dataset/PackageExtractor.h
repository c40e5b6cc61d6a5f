#pragma once

#include "padkit/dataset/TaskProgress.h"
#include "padkit/dataset/ZipPackageReader.h"

namespace padkit::dataset
{
/** Extracts every entry of a package below a folder (ZipFileUncompressEntry:
    overwriting, never through links), several entries at a time: inflating
    is most of a restore's time, and the entries do not depend on each other.

    The calling thread goes through the entries in order as before: before
    each it polls for a cancel and reports the share of entries begun, then
    hands it to one of its worker threads (one per core, at most four) as
    soon as one is free. Entries that name the same file go to one worker in
    order, so the last one wins as it did. The files are written without a
    sync each: the caller syncs the file system before relying on them. */
class PackageExtractor
{
public:
    /** Ok, or fails with ErrorCopy (an entry could not be extracted) or
        ErrorCancelled; what was extracted stays for the caller to remove. */
    static juce::Result extractAll (const ZipPackageReader& zip, const juce::File& targetFolder, TaskProgress& progress);

private:
    PackageExtractor() = delete;
};
} // namespace padkit::dataset
