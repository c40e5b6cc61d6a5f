/*
 * Opens the folder as a directory descriptor and hands it to syncfs or fsync; the two public calls
 * differ only in which one.
 */
#include "common/FileSystemSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace common
{
namespace
{
    template <typename SyncFunction>
    bool syncThroughFolder (const juce::File& folder, SyncFunction sync)
    {
        // O_DIRECTORY makes the open fail on anything that is not a folder, so a file path gives
        // false.
        const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (fd < 0)
            return false;

        const auto ok = sync (fd) == 0;
        ::close (fd);
        return ok;
    }
} // namespace

bool FileSystemSync::syncFileSystemOf (const juce::File& folder)
{
    return syncThroughFolder (folder, ::syncfs);
}

bool FileSystemSync::syncFolderEntries (const juce::File& folder)
{
    return syncThroughFolder (folder, ::fsync);
}
} // namespace common
