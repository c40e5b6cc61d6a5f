#include "common/RemovableVolumeList.h"
#include "common/MountTable.h"
#include "common/MountTableWatcher.h"
#include "common/PrecomposeNFDToNFCFile.h"
#include "common/RemovableVolumeScanner.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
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

        mount ("259:2", "/", "ext4", "/dev/nvme0n1p2");
        mount ("259:1", "/boot/efi", "vfat", "/dev/nvme0n1p1");
        mount ("8:1", "/data", "ext4", "/dev/sda1");
        mount ("0:22", "/proc", "proc", "proc");
        mount ("0:25", "/run", "tmpfs", "tmpfs");
        mount ("0:30", "/run/user/1000", "tmpfs", "tmpfs");
    }

    common::RemovableVolumeList::SystemRoots roots() const
    {
        return { dir / "proc", dir / "sys", dir / "dev" };
    }

    void addDisk (const juce::String& name, const juce::String& number, const juce::String& busPath, bool removable, const juce::String& model, bool readOnly = false)
    {
        const auto folder = (dir / "sys/devices").getChildFile (busPath).getChildFile ("block").getChildFile (name);
        folder.getChildFile ("device").createDirectory();
        folder.getChildFile ("removable").replaceWithText (removable ? "1\n" : "0\n");
        folder.getChildFile ("ro").replaceWithText (readOnly ? "1\n" : "0\n");
        folder.getChildFile ("device/model").replaceWithText (model + "    \n");
        link (number, folder);
        disks[name] = folder;
    }

    void addPartition (const juce::String& disk, const juce::String& name, const juce::String& number)
    {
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
        juce::File::createSymbolicLink (folder.getChildFile (escapedLabel), "../../" + device, true);
    }

    void mount (const juce::String& number, const juce::String& escapedMountPoint, const juce::String& type, const juce::String& source, const juce::String& options = "rw,nosuid,nodev,relatime", const juce::String& root = "/")
    {
        lines.add (juce::String (lines.size() + 20) + " 1 " + number + " " + root + " " + escapedMountPoint + " " + options
                   + " shared:1 - " + type + " " + source + " rw");
        writeTable();
    }

    void unmount (const juce::String& escapedMountPoint)
    {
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
        label ("ZENTO\\x20STICK", "sdb1");
        mount ("8:17", "/media/user/ZENTO\\040STICK", "vfat", "/dev/sdb1");
    }

    void plugUnlabelledStick()
    {
        addDisk ("sdc", "8:32", "pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/host7/target7:0:0/7:0:0:0", true, "USB DISK 2.0");
        addPartition ("sdc", "sdc1", "8:33");
        mount ("8:33", "/media/user/1234-ABCD", "exfat", "/dev/sdc1");
    }

    test::ScopedTempDir dir;

private:
    void link (const juce::String& number, const juce::File& target)
    {
        const auto folder = dir / "sys/dev/block";
        folder.createDirectory();
        target.createSymbolicLink (folder.getChildFile (number), true);
    }

    void writeTable() const
    {
        (dir / "proc/self").createDirectory();
        (dir / "proc/self/mountinfo").replaceWithText (lines.joinIntoString ("\n") + "\n");
    }

    std::map<juce::String, juce::File> disks;
    juce::StringArray lines;
};

juce::StringArray describe (const juce::Array<common::RemovableVolumeList::Volume>& volumes)
{
    juce::StringArray result;

    for (const auto& v : volumes)
        result.add (v.displayName + "|" + v.root.getFullPathName() + "|" + v.volumeLabel + "|" + v.fileSystemType + "|"
                    + v.mediaName + "|" + v.bsdName.toString() + "|" + (v.removable ? "removable" : "fixed"));

    return result;
}

struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST (RemovableVolumeList, OnlyTheStartUpAndInternalDisksGiveAnEmptyList)
{
    FakeSystem system;
    const common::RemovableVolumeList list (system.roots());
    EXPECT_TRUE (list.getArray().isEmpty()) << describe (list.getArray()).joinIntoString ("\n");
}

TEST (RemovableVolumeList, ListsWritableRemovableAndExternalVolumesOnly)
{
    FakeSystem system;
    system.plugLabelledStick();
    system.plugUnlabelledStick();

    // A USB hard disk calls itself fixed but is external.
    system.addDisk ("sdd", "8:48", "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host8/target8:0:0/8:0:0:0", false, "Expansion HDD");
    system.addPartition ("sdd", "sdd1", "8:49");
    system.label ("Backup", "sdd1");
    system.mount ("8:49", "/run/media/user/Backup", "ext4", "/dev/sdd1");

    // Read-only media are left out: a CD, a stick mounted read-only, a
    // write-protected card.
    system.addDisk ("sr0", "11:0", "pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/host9/target9:0:0/9:0:0:0", true, "DVD-RW", true);
    system.mount ("11:0", "/media/user/AUDIO_CD", "iso9660", "/dev/sr0", "ro,nosuid,nodev");
    system.addDisk ("sde", "8:64", "pci0000:00/0000:00:14.0/usb1/1-5/1-5:1.0/host10/target10:0:0/10:0:0:0", true, "Flash");
    system.addPartition ("sde", "sde1", "8:65");
    system.mount ("8:65", "/media/user/LOCKED", "vfat", "/dev/sde1", "ro,relatime");

    // A bind mount of a folder of the stick is not another volume.
    system.mount ("8:17", "/srv/share", "vfat", "/dev/sdb1", "rw", "/samples");

    const common::RemovableVolumeList list (system.roots());

    EXPECT_EQ (describe (list.getArray()),
               juce::StringArray ({ "ZENTO STICK|/media/user/ZENTO STICK|ZENTO STICK|vfat|Cruzer Blade|sdb|removable",
                                    "1234-ABCD|/media/user/1234-ABCD||exfat|USB DISK 2.0|sdc|removable",
                                    "Backup|/run/media/user/Backup|Backup|ext4|Expansion HDD|sdd|fixed" }));
}

TEST (RemovableVolumeList, SdCardsAndWholeDiskMountsAreFound)
{
    FakeSystem system;
    system.addDisk ("mmcblk0", "179:0", "platform/soc/mmc0/mmc0:0001", false, "");
    (system.dir / "sys/devices/platform/soc/mmc0/mmc0:0001/block/mmcblk0/device/type").replaceWithText ("SD\n");
    (system.dir / "sys/devices/platform/soc/mmc0/mmc0:0001/block/mmcblk0/device/name").replaceWithText ("SD32G\n");
    system.mount ("179:0", "/media/user/CARD", "vfat", "/dev/mmcblk0");

    const common::RemovableVolumeList list (system.roots());
    EXPECT_EQ (describe (list.getArray()), juce::StringArray ("CARD|/media/user/CARD||vfat|SD32G|mmcblk0|fixed"));
}

TEST (RemovableVolumeList, RefreshFollowsTheMountTableAndBroadcasts)
{
    FakeSystem system;
    common::RemovableVolumeList list (system.roots(), false);
    ChangeCounter counter;
    list.addChangeListener (&counter);

    system.plugLabelledStick();
    EXPECT_TRUE (list.getArray().isEmpty()) << "the list changes only when scanned";

    list.refresh();
    ASSERT_EQ (list.getArray().size(), 1);
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return counter.count == 1; }));

    system.unmount ("/media/user/ZENTO\\040STICK");
    list.refresh();
    EXPECT_TRUE (list.getArray().isEmpty());
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return counter.count == 2; }));
    list.removeChangeListener (&counter);
}

TEST (RemovableVolumeList, RescansAbout100msAfterADiskWentAnd1sAfterOneCame)
{
    FakeSystem system;
    system.plugLabelledStick();
    common::RemovableVolumeList list (system.roots(), false);
    ChangeCounter counter;
    list.addChangeListener (&counter);

    system.unmount ("/media/user/ZENTO\\040STICK");
    auto start = juce::Time::getMillisecondCounterHiRes();
    list.diskDisappeared();
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return counter.count == 1; },
                                  3000));
    auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_TRUE (list.getArray().isEmpty());
    // The framework's timers are only as exact as its timer thread's tick.
    EXPECT_GE (elapsed, 40.0);
    EXPECT_LT (elapsed, 600.0);

    system.plugUnlabelledStick();
    start = juce::Time::getMillisecondCounterHiRes();
    list.diskAppeared();
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return counter.count == 2; },
                                  5000));
    elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_EQ (list.getArray().size(), 1);
    EXPECT_GE (elapsed, 800.0);
    EXPECT_LT (elapsed, 2500.0);
    list.removeChangeListener (&counter);
}

TEST (RemovableVolumeList, NoticesDrivesOnItsOwn)
{
    FakeSystem system;
    common::RemovableVolumeList list (system.roots());
    ChangeCounter counter;
    list.addChangeListener (&counter);

    system.plugUnlabelledStick();
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return list.getArray().size() == 1; },
                                  8000));

    system.unmount ("/media/user/1234-ABCD");
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return list.getArray().isEmpty(); },
                                  8000));
    EXPECT_EQ (counter.count, 2);
    list.removeChangeListener (&counter);
}

TEST (MountTableWatcher, ReportsWhichWayTheTableChanged)
{
    FakeSystem system;
    std::vector<std::pair<bool, bool>> changes;
    common::MountTableWatcher watcher (system.dir / "proc/self/mountinfo", [&] (common::MountTableWatcher::Change c)
                                       { changes.emplace_back (c.appeared, c.disappeared); });

    watcher.checkNow();
    EXPECT_TRUE (changes.empty());

    system.plugUnlabelledStick();
    watcher.checkNow();
    system.unmount ("/media/user/1234-ABCD");
    watcher.checkNow();

    // A drive remounted elsewhere: one went, one came.
    system.mount ("8:33", "/media/user/A", "exfat", "/dev/sdc1");
    watcher.checkNow();
    system.unmount ("/media/user/A");
    system.mount ("8:33", "/media/user/B", "exfat", "/dev/sdc1");
    watcher.checkNow();

    EXPECT_EQ (changes, (std::vector<std::pair<bool, bool>>{ { true, false }, { false, true }, { true, false }, { true, true } }));
}

TEST (MountTable, ParsesEscapesOptionalFieldsAndSkipsBrokenLines)
{
    const auto entries = common::MountTable::parse (
        "36 35 98:0 / /mnt/My\\040Drive\\134x rw,noatime master:1 shared:2 - vfat /dev/sdb1 rw,uid=1000\n"
        "37 35 0:5 / /proc rw - proc proc rw\n"
        "garbage line\n"
        "38 35 8:1 / relative rw - ext4 /dev/sda1 rw\n"
        "39 35 8:2 /sub /mnt/ro ro,relatime - ext4 /dev/sda2 rw\n");

    ASSERT_EQ (entries.size(), 3);
    EXPECT_EQ (entries[0].mountPoint.getFullPathName(), "/mnt/My Drive\\x");
    EXPECT_EQ (entries[0].deviceNumber, "98:0");
    EXPECT_EQ (entries[0].fileSystemType, "vfat");
    EXPECT_EQ (entries[0].source, "/dev/sdb1");
    EXPECT_FALSE (entries[0].isReadOnly());
    EXPECT_EQ (entries[1].fileSystemType, "proc");
    EXPECT_EQ (entries[2].root, "/sub");
    EXPECT_TRUE (entries[2].isReadOnly());

    EXPECT_EQ (common::MountTable::unescape ("caf\\303\\251"), juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));
    EXPECT_EQ (common::RemovableVolumeScanner::decodeLabel ("My\\x20Stick\\x2f\\xzz"), "My Stick/\\xzz");
}

TEST (PrecomposeNFDToNFCFile, ComposesCombiningMarks)
{
    const juce::String decomposed (juce::CharPointer_UTF8 ("/tmp/Cafe\xcc\x81/Kick.wav"));
    const juce::String composed (juce::CharPointer_UTF8 ("/tmp/Caf\xc3\xa9/Kick.wav"));

    EXPECT_EQ (common::precomposeNFDToNFCFile (juce::File (decomposed)).getFullPathName(), composed);
    EXPECT_EQ (common::precomposeNFDToNFCFile (juce::File (composed)).getFullPathName(), composed);
    EXPECT_EQ (common::precomposeNFDToNFCFile (juce::File()), juce::File());
}
