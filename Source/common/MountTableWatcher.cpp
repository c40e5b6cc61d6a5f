/*
 * Keeps a set of "device mount-point" strings read from the table. A 100 ms timer rereads the
 * table when the kernel flags the descriptor, or once a second has passed since the last check.
 * The callback runs only when a string appeared or vanished.
 */
#include "common/MountTableWatcher.h"

#include "common/MountTable.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace common
{
MountTableWatcher::MountTableWatcher (const juce::File& mountInfoFile, std::function<void (Change)> onChange)
    : file (mountInfoFile)
    , callback (std::move (onChange))
{
    // If opening fails, fd stays -1 and only the timed fallback checks run.
    fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    snapshot = readSnapshot();
    startTimer (pollIntervalMs);
}

MountTableWatcher::~MountTableWatcher()
{
    stopTimer();

    if (fd >= 0)
        ::close (fd);
}

std::set<juce::String> MountTableWatcher::readSnapshot() const
{
    std::set<juce::String> result;

    for (const auto& entry : MountTable::read (file))
        result.insert (entry.deviceNumber + " " + entry.mountPoint.getFullPathName());

    return result;
}

void MountTableWatcher::timerCallback()
{
    msSinceCheck += pollIntervalMs;
    bool flagged = false;

    if (fd >= 0)
    {
        pollfd pfd{ fd, POLLPRI, 0 };
        // The zero timeout makes poll only look at the flag, without waiting on the message
        // thread.
        flagged = ::poll (&pfd, 1, 0) > 0 && (pfd.revents & (POLLPRI | POLLERR)) != 0;
    }

    if (flagged || msSinceCheck >= fallbackCheckIntervalMs)
        checkNow();
}

void MountTableWatcher::checkNow()
{
    msSinceCheck = 0;
    auto current = readSnapshot();

    Change change;

    for (const auto& mount : current)
        change.appeared = change.appeared || snapshot.count (mount) == 0;

    for (const auto& mount : snapshot)
        change.disappeared = change.disappeared || current.count (mount) == 0;

    // The snapshot is replaced before the callback, so a checkNow made from inside the callback
    // compares against the new table.
    snapshot = std::move (current);

    if ((change.appeared || change.disappeared) && callback != nullptr)
        callback (change);
}
} // namespace common
