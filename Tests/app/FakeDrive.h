/*
 * Builds a fake system tree in a temporary folder: sysfs entries for one removable disk and its
 * partition, and a mountinfo file that mounts that partition on a second temporary folder. The
 * constructor lays out the tree and then calls plug. plug and unplug edit the list of mount lines
 * and rewrite the file. roots() hands the tree to RemovableVolumeList.
 */
#pragma once

#include "common/RemovableVolumeList.h"
#include "support/TestHelpers.h"

namespace test
{
/** A fake system whose one USB stick is mounted on a folder of ours. */
struct FakeDrive
{
    test::ScopedTempDir sys;
    test::ScopedTempDir mountPoint;
    juce::StringArray lines;

    FakeDrive()
    {
        // The disk folder gets "removable" 1, "ro" 0 and a model name. The partition folder below
        // it gets "partition" 1.
        const auto disk = (sys / "sys/devices/pci0000:00/usb1/1-2/host6/block/sdb");
        disk.getChildFile ("device").createDirectory();
        disk.getChildFile ("removable").replaceWithText ("1\n");
        disk.getChildFile ("ro").replaceWithText ("0\n");
        disk.getChildFile ("device/model").replaceWithText ("Cruzer\n");
        const auto part = disk.getChildFile ("sdb1");
        part.createDirectory();
        part.getChildFile ("partition").replaceWithText ("1\n");
        part.getChildFile ("ro").replaceWithText ("0\n");
        (sys / "sys/dev/block").createDirectory();
        // The links name the disk and the partition by major:minor. The stick's mountinfo line
        // refers to 8:17.
        disk.createSymbolicLink (sys / "sys/dev/block/8:16", true);
        part.createSymbolicLink (sys / "sys/dev/block/8:17", true);
        (sys / "proc/self").createDirectory();
        (sys / "dev").createDirectory();
        // The root filesystem line stays at index 0.
        lines.add ("20 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw");
        plug();
    }

    void plug()
    {
        lines.add ("21 1 8:17 / " + mountPoint.get().getFullPathName() + " rw,nosuid,nodev shared:2 - vfat /dev/sdb1 rw");
        write();
    }

    void unplug()
    {
        // Removes index 1, which is the stick's line once plug has added it.
        lines.remove (1);
        write();
    }

    // Each change rewrites the whole file, with every line ending in a newline.
    void write() { (sys / "proc/self/mountinfo").replaceWithText (lines.joinIntoString ("\n") + "\n"); }

    common::RemovableVolumeList::SystemRoots roots() const { return common::RemovableVolumeList::SystemRoots::under (sys.get()); }

    /** The device's own folder on the stick. */
    juce::File deviceFolder() const { return mountPoint.get().getChildFile ("Orvelle/ZENTO-8"); }
};
} // namespace test
