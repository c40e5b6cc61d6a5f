/*
 * Builds fake disks, partitions, labels and mount-table lines with FakeSystem and checks that
 * RemovableVolumeList keeps only writable removable or external volumes, rescans on its own delays
 * and broadcasts each change. It also checks the helpers the list relies on: MountTable parsing
 * and unescaping, MountTableWatcher's appeared and disappeared report, label decoding and path
 * precomposition. Every test sets up the fake system before building or refreshing the list,
 * because the list only changes when it scans.
 */
#include "common/RemovableVolumeList.h"
#include "common/ClockTimer.h"
#include "common/MountTable.h"
#include "common/MountTableWatcher.h"
#include "common/PrecomposeNFDToNFCFile.h"
#include "common/RemovableVolumeScanner.h"
#include "support/FakeMountSystem.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using test::FakeSystem;

// Flattens each volume into one pipe-separated line, so a whole list can be compared as a
// StringArray and printed when a test fails; an empty label shows as two pipes in a row, as in the
// 1234-ABCD expectation.
juce::StringArray describe (const juce::Array<common::RemovableVolumeList::Volume>& volumes)
{
    juce::StringArray result;

    for (const auto& v : volumes)
        result.add (v.displayName + "|" + v.root.getFullPathName() + "|" + v.volumeLabel + "|" + v.fileSystemType + "|"
                    + v.mediaName + "|" + v.bsdName.toString() + "|" + (v.removable ? "removable" : "fixed"));

    return result;
}

// Counts broadcasts; the tests wait for the count by pumping messages instead of reading it
// straight after a refresh.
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
    // The disk above is added with false as its fourth argument, so describe prints it as fixed,
    // yet it is still expected in the list.
    system.addPartition ("sdd", "sdd1", "8:49");
    system.label ("Backup", "sdd1");
    system.mount ("8:49", "/run/media/user/Backup", "ext4", "/dev/sdd1");

    // Read-only media are left out: a CD, a stick mounted read-only, a
    // write-protected card.
    system.addDisk ("sr0", "11:0", "pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/host9/target9:0:0/9:0:0:0", true, "DVD-RW", true);
    // This disk and the stick below are mounted with options starting with ro; neither may appear
    // in the expected list.
    system.mount ("11:0", "/media/user/AUDIO_CD", "iso9660", "/dev/sr0", "ro,nosuid,nodev");
    system.addDisk ("sde", "8:64", "pci0000:00/0000:00:14.0/usb1/1-5/1-5:1.0/host10/target10:0:0/10:0:0:0", true, "Flash");
    system.addPartition ("sde", "sde1", "8:65");
    system.mount ("8:65", "/media/user/LOCKED", "vfat", "/dev/sde1", "ro,relatime");

    // A bind mount of a folder of the stick is not another volume.
    system.mount ("8:17", "/srv/share", "vfat", "/dev/sdb1", "rw", "/samples");

    // Built after all mounts, including the bind mount of sdb1 on /srv/share, which must not add a
    // fourth entry or replace the stick's /media mount point.
    const common::RemovableVolumeList list (system.roots());

    EXPECT_EQ (describe (list.getArray()),
               juce::StringArray ({ "ZENTO STICK|/media/user/ZENTO STICK|ZENTO STICK|vfat|Cruzer Blade|sdb|removable",
                                    "1234-ABCD|/media/user/1234-ABCD||exfat|USB DISK 2.0|sdc|removable",
                                    "Backup|/run/media/user/Backup|Backup|ext4|Expansion HDD|sdd|fixed" }));
}

TEST (RemovableVolumeList, SdCardsAndWholeDiskMountsAreFound)
{
    FakeSystem system;
    // The disk is added as not removable and with no model name; the media name SD32G comes from
    // the name file written into its device folder below.
    system.addDisk ("mmcblk0", "179:0", "platform/soc/mmc0/mmc0:0001", false, "");
    (system.dir / "sys/devices/platform/soc/mmc0/mmc0:0001/block/mmcblk0/device/type").replaceWithText ("SD\n");
    (system.dir / "sys/devices/platform/soc/mmc0/mmc0:0001/block/mmcblk0/device/name").replaceWithText ("SD32G\n");
    system.mount ("179:0", "/media/user/CARD", "vfat", "/dev/mmcblk0");

    const common::RemovableVolumeList list (system.roots());
    // With no label, the display name is the mount folder's name, here CARD.
    EXPECT_EQ (describe (list.getArray()), juce::StringArray ("CARD|/media/user/CARD||vfat|SD32G|mmcblk0|fixed"));
}

TEST (RemovableVolumeList, RefreshFollowsTheMountTableAndBroadcasts)
{
    FakeSystem system;
    // With false as the second argument, the list does not rescan by itself here: plugging a stick
    // leaves it empty until refresh is called.
    common::RemovableVolumeList list (system.roots(), false);
    ChangeCounter counter;
    list.addChangeListener (&counter);

    system.plugLabelledStick();
    EXPECT_TRUE (list.getArray().isEmpty()) << "the list changes only when scanned";

    list.refresh();
    ASSERT_EQ (list.getArray().size(), 1);
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return counter.count == 1; }));

    // The mount point is given in mount-table form, where the space is written as the escape \040.
    system.unmount ("/media/user/ZENTO\\040STICK");
    list.refresh();
    EXPECT_TRUE (list.getArray().isEmpty());
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return counter.count == 2; }));
    list.removeChangeListener (&counter);
}

TEST (RemovableVolumeList, Rescans100msAfterADiskWentAnd1sAfterOneCame)
{
    // The rescans in this test happen only as clock.advance moves this clock, which lets the test
    // check the exact delays in milliseconds.
    common::ClockTimer::ManualClock clock;
    FakeSystem system;
    system.plugLabelledStick();
    common::RemovableVolumeList list (system.roots(), false);

    system.unmount ("/media/user/ZENTO\\040STICK");
    // A vanished disk triggers a rescan 100 ms later: after 99 ms the old volume is still listed,
    // and at 100 ms the list is empty.
    list.diskDisappeared();
    clock.advance (99);
    EXPECT_EQ (list.getArray().size(), 1) << "not rescanned before 100 ms";
    clock.advance (1);
    EXPECT_TRUE (list.getArray().isEmpty()) << "rescanned at 100 ms";

    system.plugUnlabelledStick();
    // A new disk waits 1000 ms instead: at 999 ms the list is still empty, and at 1000 ms the
    // stick is listed.
    list.diskAppeared();
    clock.advance (999);
    EXPECT_TRUE (list.getArray().isEmpty()) << "not rescanned before 1 s";
    clock.advance (1);
    EXPECT_EQ (list.getArray().size(), 1) << "rescanned at 1 s";

    // News during the wait restarts it; a later rescan happens only on news.
    system.unmount ("/media/user/1234-ABCD");
    list.diskAppeared();
    clock.advance (600);
    // Further news at 600 ms restarts the wait, so the rescan comes at 600 + 1000 = 1600 ms: at
    // 1599 ms one volume remains, and at 1600 ms none.
    list.diskAppeared();
    clock.advance (999);
    EXPECT_EQ (list.getArray().size(), 1);
    clock.advance (1);
    EXPECT_TRUE (list.getArray().isEmpty());
}

TEST (RemovableVolumeList, NoticesDrivesOnItsOwn)
{
    FakeSystem system;
    // Built with the default second argument, the list notices the plug and the unmount without
    // any refresh call; each change is given up to 8000 ms.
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
    // Two changes give exactly two broadcasts.
    EXPECT_EQ (counter.count, 2);
    list.removeChangeListener (&counter);
}

TEST (MountTableWatcher, ReportsWhichWayTheTableChanged)
{
    FakeSystem system;
    std::vector<std::pair<bool, bool>> changes;
    // The callback receives one Change per checkNow that found a difference, with a flag for
    // entries that came and a flag for entries that went.
    common::MountTableWatcher watcher (system.dir / "proc/self/mountinfo", [&] (common::MountTableWatcher::Change c)
                                       { changes.emplace_back (c.appeared, c.disappeared); });

    // An unchanged table reports nothing.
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
    // Unmounting A and mounting at B within a single check is one change with both flags set, the
    // last pair { true, true } below.
    watcher.checkNow();

    EXPECT_EQ (changes, (std::vector<std::pair<bool, bool>>{ { true, false }, { false, true }, { true, false }, { true, true } }));
}

TEST (MountTable, ParsesEscapesOptionalFieldsAndSkipsBrokenLines)
{
    // Of five lines, the garbage line and the one with a relative mount point are dropped, leaving
    // three. The optional fields before "-" are skipped, and the \040 and \134 escapes in the
    // mount point are decoded.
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
    // isReadOnly follows the mount options in the sixth field, not the superblock options after
    // the source: entry 2 has "ro,relatime" there and "rw" at the end, and is read-only.
    EXPECT_FALSE (entries[0].isReadOnly());
    EXPECT_EQ (entries[1].fileSystemType, "proc");
    EXPECT_EQ (entries[2].root, "/sub");
    EXPECT_TRUE (entries[2].isReadOnly());

    // Consecutive octal byte escapes are joined into one UTF-8 character.
    EXPECT_EQ (common::MountTable::unescape ("caf\\303\\251"), juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));
    // \x followed by two hex digits is decoded; the malformed \xzz is kept literally.
    EXPECT_EQ (common::RemovableVolumeScanner::decodeLabel ("My\\x20Stick\\x2f\\xzz"), "My Stick/\\xzz");
}

TEST (PrecomposeNFDToNFCFile, ComposesCombiningMarks)
{
    const juce::String decomposed (juce::CharPointer_UTF8 ("/tmp/Cafe\xcc\x81/Kick.wav"));
    const juce::String composed (juce::CharPointer_UTF8 ("/tmp/Caf\xc3\xa9/Kick.wav"));

    // Decomposed input is composed, already-composed input comes back unchanged, and a default
    // File stays a default File.
    EXPECT_EQ (common::precomposeNFDToNFCFile (juce::File (decomposed)).getFullPathName(), composed);
    EXPECT_EQ (common::precomposeNFDToNFCFile (juce::File (composed)).getFullPathName(), composed);
    EXPECT_EQ (common::precomposeNFDToNFCFile (juce::File()), juce::File());
}
