/*
 * Takes an exclusive flock on the ".lock" file of a project folder and records the holder's name
 * in that file. The constructor creates the folder and the file as needed. When another holder has
 * the lock, it fails at once and quotes the name that holder wrote. On success it adds the folder
 * to a process-wide list that isHeldByThisProcess consults; the destructor undoes these steps in
 * reverse.
 */
#include "common/ProjectLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace common
{
namespace
{
    juce::String readHolder (int fd)
    {
        char buffer[256] = {};
        // At most 255 bytes are read from the start of the file, leaving the final zero; only the
        // first line, trimmed, is taken as the holder's name.
        const auto numRead = ::pread (fd, buffer, sizeof (buffer) - 1, 0);

        if (numRead <= 0)
            return {};

        return juce::String::fromUTF8 (buffer, (int) numRead).upToFirstOccurrenceOf ("\n", false, false).trim();
    }

    // Guards heldFolders, which constructors and destructors on any thread may change.
    juce::CriticalSection heldLock;
    juce::Array<juce::File> heldFolders;

    juce::String describeThisProcess()
    {
        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName();
        return program + " (process " + juce::String ((int) ::getpid()) + ")";
    }
} // namespace

ProjectLock::ProjectLock (const juce::File& projectFolder)
{
    if (! projectFolder.isDirectory() && projectFolder.createDirectory().failed())
    {
        errorMessage = "Cannot create the data folder " + projectFolder.getFullPathName() + ".";
        return;
    }

    const auto lockFile = projectFolder.getChildFile (lockFileName);
    const auto handle = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);

    if (handle < 0)
    {
        errorMessage = "Cannot open the lock file " + lockFile.getFullPathName() + ": " + juce::String (std::strerror (errno)) + ".";
        return;
    }

    // LOCK_NB makes a held lock fail at once instead of waiting. The lock belongs to this open
    // file, so a second ProjectLock on the same folder in this process is refused too.
    if (::flock (handle, LOCK_EX | LOCK_NB) != 0)
    {
        // Empty while the holder has not yet written its name, which gives "another program".
        const auto holder = readHolder (handle);
        ::close (handle);

        errorMessage = "The data folder " + projectFolder.getFullPathName() + " is in use by "
                       + (holder.isNotEmpty() ? holder : juce::String ("another program"))
                       + ". Close it and try again.";
        return;
    }

    fd = handle;
    folder = projectFolder;

    {
        const juce::ScopedLock sl (heldLock);
        heldFolders.add (folder);
    }

    const auto text = describeThisProcess() + "\n";

    // Truncating first removes a longer name left by an earlier holder.
    if (::ftruncate (fd, 0) == 0)
    {
        const auto written = ::pwrite (fd, text.toRawUTF8(), text.getNumBytesAsUTF8(), 0);
        juce::ignoreUnused (written); // the name only improves a refusal message
    }
}

bool ProjectLock::isHeldByThisProcess (const juce::File& projectFolder)
{
    const juce::ScopedLock sl (heldLock);
    return heldFolders.contains (projectFolder);
}

ProjectLock::~ProjectLock()
{
    if (fd >= 0)
    {
        {
            const juce::ScopedLock sl (heldLock);
            heldFolders.removeFirstMatchingValue (folder);
        }

        // Emptied so the file no longer names this process. The folder is taken off the list
        // before the lock is released.
        const auto cleared = ::ftruncate (fd, 0);
        juce::ignoreUnused (cleared);
        ::flock (fd, LOCK_UN);
        ::close (fd);
    }
}
} // namespace common
