/*
 * On Linux, keeps one non-blocking inotify descriptor that the message loop polls. It also keeps
 * two maps: folder to watch descriptor, and descriptor to the folder paths that share it. watch()
 * and unwatch() keep both maps in step with the kernel's watches. readEvents() drains the queue,
 * collects each affected folder once, drops watches of folders deleted or moved, and then calls
 * back. Elsewhere, watch() returns false and the other calls do nothing.
 */
#include "padkit/browse/FolderWatcher.h"

#include "common/ThreadRules.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <set>

namespace padkit::browse
{
#if JUCE_LINUX
namespace
{
    // Entries that come and go; the end of a write too, so a file copied in
    // shows its final size. Events on the folder itself say it is gone.
    constexpr uint32_t watchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
                                   | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
} // namespace

// IN_NONBLOCK lets the drain loop stop on an empty queue instead of blocking the message thread.
// If init fails, fd stays negative and watch() returns false.
FolderWatcher::FolderWatcher (std::function<void (const juce::File&)> folderChanged)
    : onFolderChanged (std::move (folderChanged))
    , fd (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd >= 0)
        juce::LinuxEventLoop::registerFdCallback (fd, [this] (int)
                                                  { readEvents(); });
}

FolderWatcher::~FolderWatcher()
{
    if (fd >= 0)
    {
        // The callback is unregistered before close, so the loop never polls a closed descriptor.
        juce::LinuxEventLoop::unregisterFdCallback (fd);
        ::close (fd);
    }
}

bool FolderWatcher::watch (const juce::File& folder)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (fd < 0)
        return false;

    // Checking first keeps a second watch of the same path from being pushed twice into foldersOf.
    if (isWatching (folder))
        return true;

    const auto wd = inotify_add_watch (fd, folder.getFullPathName().toRawUTF8(), watchMask);
    if (wd < 0)
        return false; // gone, unreadable, or the user's watch limit reached

    descriptors[folder] = wd;
    // A second path to the same folder gets the same descriptor back, so paths are collected per
    // descriptor.
    foldersOf[wd].push_back (folder);
    return true;
}

void FolderWatcher::unwatch (const juce::File& folder)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    const auto found = descriptors.find (folder);
    if (found == descriptors.end())
        return;

    const auto wd = found->second;
    descriptors.erase (found);

    auto& folders = foldersOf[wd];
    folders.erase (std::remove (folders.begin(), folders.end(), folder), folders.end());

    // The kernel watch is removed only when no path uses it.
    if (folders.empty())
    {
        foldersOf.erase (wd);
        inotify_rm_watch (fd, wd);
    }
}

void FolderWatcher::unwatchAll()
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // Each kernel watch is removed once per descriptor, not once per path.
    for (const auto& entry : foldersOf)
        inotify_rm_watch (fd, entry.first);

    descriptors.clear();
    foldersOf.clear();
}

// Only the maps are updated here; no kernel call is made.
void FolderWatcher::forgetDescriptor (int wd)
{
    const auto found = foldersOf.find (wd);
    if (found == foldersOf.end())
        return;

    for (const auto& folder : found->second)
        descriptors.erase (folder);

    foldersOf.erase (found);
}

void FolderWatcher::readEvents()
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    std::set<juce::File> changed;
    std::vector<int> gone;
    bool overflow = false;
    alignas (inotify_event) char buffer[8192];

    for (;;)
    {
        // On the non-blocking descriptor, an empty queue returns -1, which ends the drain.
        const auto bytes = ::read (fd, buffer, sizeof (buffer));
        if (bytes <= 0)
            break;

        // Each record is a header followed by len bytes of name, so the offset moves by both. The
        // guard stops before a partial header.
        for (ssize_t offset = 0; offset + (ssize_t) sizeof (inotify_event) <= bytes;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (buffer + offset);
            offset += (ssize_t) sizeof (inotify_event) + (ssize_t) event->len;

            // An overflow event names no watch; it is handled after the loop.
            if ((event->mask & IN_Q_OVERFLOW) != 0)
            {
                overflow = true;
                continue;
            }

            const auto found = foldersOf.find (event->wd);
            if (found == foldersOf.end())
                continue;

            // The set gives a folder with many events in one drain only one callback.
            for (const auto& folder : found->second)
                changed.insert (folder);

            // The kernel drops the watch of a deleted folder by itself; a
            // moved one would follow the folder to its new name.
            if ((event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0)
                gone.push_back (event->wd);
        }
    }

    // Events were lost: every watched folder may have changed.
    if (overflow)
        for (const auto& entry : descriptors)
            changed.insert (entry.first);

    // Removing a watch the kernel already dropped fails harmlessly.
    for (const auto wd : gone)
    {
        // One descriptor may appear in gone twice, for example from IN_DELETE_SELF and then
        // IN_IGNORED; the second time it is already forgotten, so it is skipped.
        if (foldersOf.count (wd) != 0)
            inotify_rm_watch (fd, wd);
        forgetDescriptor (wd);
    }

    // Callbacks run only after the maps are updated.
    for (const auto& folder : changed)
        if (onFolderChanged != nullptr)
            onFolderChanged (folder);
}
#else
FolderWatcher::FolderWatcher (std::function<void (const juce::File&)> folderChanged)
    : onFolderChanged (std::move (folderChanged))
{
}

FolderWatcher::~FolderWatcher() = default;
bool FolderWatcher::watch (const juce::File&) { return false; }
void FolderWatcher::unwatch (const juce::File&) {}
void FolderWatcher::unwatchAll() {}
void FolderWatcher::forgetDescriptor (int) {}
void FolderWatcher::readEvents() {}
#endif
} // namespace padkit::browse
