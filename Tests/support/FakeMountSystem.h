/*
 * Builds a temporary tree that mimics the Linux proc, sys and dev views read by
 * RemovableVolumeList. Disks and partitions become sys/devices folders holding removable, ro and
 * model files, each linked from sys/dev/block by its major:minor number, with labels as
 * dev/disk/by-label links and mounts as lines of proc/self/mountinfo. The constructor adds two
 * fixed disks, their mounted partitions and pseudo file systems. Tests then plug drives, mount and
 * unmount, and each change rewrites the mount table at once. addPartition needs its disk added
 * first, and roots() gives the three top folders to hand over.
 */
#pragma once

// A fake /proc, /sys and /dev for the volume list and its users, so tests can
// plug and unplug drives by writing files.

#include "common/RemovableVolumeList.h"
#include "support/TestHelpers.h"

#include <map>

namespace test
{
/** A fake /proc, /sys and /dev with the disks of a laptop: an internal NVMe
    disk and a SATA disk, plus whatever a test plugs in. */
class FakeSystem
{
public:
    FakeSystem()
    {
        addDisk ("nvme0n1", "259:0", "pci0000:00/0000:00:1d.0/nvme/nvme0", false, "Samsung SSD 980");
        addPartition ("nvme0n1", "nvme0n1p1", "259:1");
        addPartition ("nvme0n1", "nvme0n1p2", "259:2");
        addDisk ("sda", "8:0", "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", false, "WDC WD10EZEX");
        addPartition ("sda", "sda1", "8:1");

        // Mount lines name devices by the same major:minor numbers as the block links; the pseudo
        // file systems use numbers that have no link.
        mount ("259:2", "/", "ext4", "/dev/nvme0n1p2");
        mount ("259:1", "/boot/efi", "vfat", "/dev/nvme0n1p1");
        mount ("8:1", "/data", "ext4", "/dev/sda1");
        mount ("0:22", "/proc", "proc", "proc");
        mount ("0:25", "/run", "tmpfs", "tmpfs");
        mount ("0:30", "/run/user/1000", "tmpfs", "tmpfs");
    }

    common::RemovableVolumeList::SystemRoots roots() const
    {
        // Returned in the order proc, sys, dev.
        return { dir / "proc", dir / "sys", dir / "dev" };
    }

    void addDisk (const juce::String& name, const juce::String& number, const juce::String& busPath, bool removable, const juce::String& model, bool readOnly = false)
    {
        // The disk folder sits under its bus path, so following its block link leads to a path
        // that shows the bus, such as usb for the plugged sticks.
        const auto folder = (dir / "sys/devices").getChildFile (busPath).getChildFile ("block").getChildFile (name);
        folder.getChildFile ("device").createDirectory();
        folder.getChildFile ("removable").replaceWithText (removable ? "1\n" : "0\n");
        folder.getChildFile ("ro").replaceWithText (readOnly ? "1\n" : "0\n");
        // The model text gets trailing spaces and a newline.
        folder.getChildFile ("device/model").replaceWithText (model + "    \n");
        link (number, folder);
        disks[name] = folder;
    }

    void addPartition (const juce::String& disk, const juce::String& name, const juce::String& number)
    {
        // The disk's folder is looked up by name, so the disk must have been added before its
        // partitions.
        const auto folder = disks[disk].getChildFile (name);
        folder.createDirectory();
        folder.getChildFile ("partition").replaceWithText ("1\n");
        folder.getChildFile ("ro").replaceWithText ("0\n");
        link (number, folder);
    }

    void label (const juce::String& escapedLabel, const juce::String& device)
    {
        const auto folder = dir / "dev/disk/by-label";
        folder.createDirectory();
        (dir / "dev").getChildFile (device).create();
        // The link lives two levels below dev, hence the "../../" prefix to reach the device file.
        juce::File::createSymbolicLink (folder.getChildFile (escapedLabel), "../../" + device, true);
    }

    void mount (const juce::String& number, const juce::String& escapedMountPoint, const juce::String& type, const juce::String& source, const juce::String& options = "rw,nosuid,nodev,relatime", const juce::String& root = "/")
    {
        // One mountinfo line: ID (counting from 20), parent 1, major:minor, root, mount point,
        // options, an optional field, "-", type, source and super options, e.g. "20 1 259:2 / /
        // rw,nosuid,nodev,relatime shared:1 - ext4 /dev/nvme0n1p2 rw".
        lines.add (juce::String (lines.size() + 20) + " 1 " + number + " " + root + " " + escapedMountPoint + " " + options
                   + " shared:1 - " + type + " " + source + " rw");
        writeTable();
    }

    void unmount (const juce::String& escapedMountPoint)
    {
        // Walking backwards keeps indices valid while removing; every line holding the text as a
        // space-delimited field goes.
        for (int i = lines.size(); --i >= 0;)
            if (lines[i].contains (" " + escapedMountPoint + " "))
                lines.remove (i);

        writeTable();
    }

    // The common kinds of external drive.
    void plugLabelledStick()
    {
        addDisk ("sdb", "8:16", "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0", true, "Cruzer Blade");
        addPartition ("sdb", "sdb1", "8:17");
        // The label is escaped with \x20 and the mount point with octal \040, both standing for
        // the space.
        label ("ZENTO\\x20STICK", "sdb1");
        mount ("8:17", "/media/user/ZENTO\\040STICK", "vfat", "/dev/sdb1");
    }

    void plugUnlabelledStick()
    {
        addDisk ("sdc", "8:32", "pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/host7/target7:0:0/7:0:0:0", true, "USB DISK 2.0");
        addPartition ("sdc", "sdc1", "8:33");
        mount ("8:33", "/media/user/1234-ABCD", "exfat", "/dev/sdc1");
    }

    // Public so tests can write further files into the fake tree.
    test::ScopedTempDir dir;

private:
    void link (const juce::String& number, const juce::File& target)
    {
        const auto folder = dir / "sys/dev/block";
        folder.createDirectory();
        // Each device gets a link at sys/dev/block/<major:minor> pointing to its folder.
        target.createSymbolicLink (folder.getChildFile (number), true);
    }

    void writeTable() const
    {
        (dir / "proc/self").createDirectory();
        (dir / "proc/self/mountinfo").replaceWithText (lines.joinIntoString ("\n") + "\n");
    }

    // Maps a disk name to its sysfs folder, for addPartition.
    std::map<juce::String, juce::File> disks;
    // The mountinfo lines in the order they were mounted.
    juce::StringArray lines;
};
} // namespace test
