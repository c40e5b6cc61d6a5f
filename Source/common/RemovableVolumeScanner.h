#pragma once

#include "common/MountTable.h"
#include "common/RemovableVolumeList.h"

namespace common
{
/** Builds the volume list from the mount table and sysfs: every mount of a
    block device except "/" that is writable and lies on a removable disk or
    on one attached through an external bus (USB, FireWire, SD card). */
class RemovableVolumeScanner
{
public:
    explicit RemovableVolumeScanner (const RemovableVolumeList::SystemRoots& roots);

    juce::Array<RemovableVolumeList::Volume> scan() const;

    /** The mount table file of the roots. */
    juce::File getMountInfoFile() const;

    /** Undoes udev's "\xNN" escapes of a /dev/disk/by-label name. */
    static juce::String decodeLabel (const juce::String& linkName);

private:
    /** The sysfs folder of a mounted device, or an empty file for mounts that
        are not on a block device (proc, tmpfs and the like). */
    juce::File findBlockDeviceFolder (const MountTable::Entry& entry) const;

    /** Kernel device name (such as "sdb1") → volume label. */
    std::map<juce::String, juce::String> readLabels() const;

    RemovableVolumeList::SystemRoots roots;
};
} // namespace common
