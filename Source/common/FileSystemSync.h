#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Pushes everything written to a file system out to its device, for media
    the user unplugs as soon as we report that we are done. */
class FileSystemSync
{
public:
    /** Syncs the file system that holds the folder; false when it cannot. */
    static bool syncFileSystemOf (const juce::File& folder);

    /** Syncs a folder's own entries, e.g. after renaming a file into it. */
    static bool syncFolderEntries (const juce::File& folder);

private:
    FileSystemSync() = delete;
};
} // namespace common
