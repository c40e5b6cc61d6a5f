#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace common
{
/** The mounted, writable volumes that lie on a removable or external drive:
    the drives that export and import can write to. The list follows drives
    being plugged in and out by itself and sends a change message each time it
    changes.

    On Linux the mounts come from the mount table, the device facts from sysfs
    and the labels from /dev/disk/by-label; the roots of these trees can be
    moved, so that tests run on a fake tree. */
class RemovableVolumeList : public juce::ChangeBroadcaster
{
public:
    struct Volume
    {
        juce::String displayName; // the label, else the mount point's folder name
        juce::File root;          // the mount point
        juce::String volumeLabel;
        juce::String fileSystemType;
        juce::String mediaName; // the whole disk's model name
        juce::var bsdName;      // the whole disk's kernel name, such as "sdb"
        bool removable = false;
    };

    /** Where the system trees are read from. */
    struct SystemRoots
    {
        juce::File proc{ "/proc" };
        juce::File sys{ "/sys" };
        juce::File dev{ "/dev" };

        /** The trees proc/, sys/ and dev/ under one folder: a fake system. */
        static SystemRoots under (const juce::File& base);
    };

    /** The roots the lists of this process read when none are given: the
        system's, unless the application was started on a fake system tree
        (--system-root), as the real-window tests do. Message thread. */
    static void setDefaultSystemRoots (const SystemRoots& roots);
    static SystemRoots getDefaultSystemRoots();

    /** Scans once, so the list is filled at once, and starts watching the
        mount table (unless told not to: then only diskAppeared() and
        diskDisappeared() bring news). */
    RemovableVolumeList();
    explicit RemovableVolumeList (const SystemRoots& roots, bool watchMountTable = true);
    ~RemovableVolumeList() override;

    /** Scans again now, replaces the list and sends a change message. */
    void refresh();

    /** The list of the last scan, in the order of the mount table. */
    const juce::Array<Volume>& getArray() const;

    /** Called on the message thread when a drive was mounted or unmounted; the
        list is scanned again 1 s after a drive appeared (so that it has
        settled) and 100 ms after one disappeared. The mount-table watcher
        calls these; they are public so any other source of such news can. */
    void diskAppeared();
    void diskDisappeared();

    class Impl;

private:
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemovableVolumeList)
};
} // namespace common
