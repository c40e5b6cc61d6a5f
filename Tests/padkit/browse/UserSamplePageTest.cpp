// The user sample page over temporary folders, its own settings file and a
// fake mount table: pinned folders, volumes and the context menu.

#include "padkit/browse/UserSamplePage.h"
#include "common/AppConstants.h"
#include "common/AppSettings.h"
#include "support/FakeMountSystem.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::browse::UserSamplePage;

// Holds a temporary folder with a fake home and config folder, a fake mount table that gives the
// volume roots, and a settings file. Each test calls openPage itself, so it can first add files or
// bookmarks.
struct UserPageFixture : ::testing::Test
{
    test::ScopedTempDir dir;
    test::FakeSystem system;
    std::unique_ptr<common::AppSettings> settings;
    std::unique_ptr<UserSamplePage> page;

    void SetUp() override
    {
        // user-dirs.dirs renames the desktop to Desk and sets the music folder to $HOME/. The
        // first test expects that setting to be replaced by home/Music.
        makeFiles ({ "home/Music/Loops/Deep/sub.wav", "home/Music/kick.wav", "home/Desk/clap.wav", "home/Samples/x.wav" });
        (dir / "config").createDirectory();
        (dir / "config/user-dirs.dirs").replaceWithText ("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_MUSIC_DIR=\"$HOME/\"\n");
        openSettings();
    }

    void TearDown() override
    {
        // The page gets a raw pointer to the settings, so it is destroyed first.
        page.reset();
        settings.reset();
    }

    void makeFiles (const juce::StringArray& paths)
    {
        for (const auto& path : paths)
        {
            (dir / path).getParentDirectory().createDirectory();
            (dir / path).replaceWithText ("x");
        }
    }

    // Reopening from the same settings.json is how a test simulates a restart.
    void openSettings() { settings = std::make_unique<common::AppSettings> (dir / "settings.json", common::AppConstants::getTranslationsDir()); }

    void openPage()
    {
        UserSamplePage::Options options;
        options.settings = settings.get();
        // The user-dirs and gtk-3.0 bookmarks files the tests write under config are the ones the
        // page is expected to read.
        options.folders = common::UserFolders (dir / "home", dir / "config");
        // Volume roots come from the fake system, so mounting a partition there is what makes a
        // volume row appear.
        options.volumeRoots = system.roots();
        page = std::make_unique<UserSamplePage> (options);
        page->setBounds (0, 0, 400, 600);
    }

    /** Whether the rows under an item become the expected ones ("A|B|C")
        while the sources read their folders; says what they are if not. */
    ::testing::AssertionResult rowsBecome (juce::TreeViewItem& item, const juce::String& expected)
    {
        // The result of pumpUntil is ignored. The rows are read once more afterwards, so a timeout
        // fails with a message naming the rows actually shown.
        test::pumpUntil ([&]
                         { return rowsUnder (item).joinIntoString ("|") == expected; },
                         10000);
        const auto rows = rowsUnder (item).joinIntoString ("|");
        if (rows == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "rows are \"" << rows << "\", expected \"" << expected << "\"";
    }

    juce::StringArray rowsUnder (juce::TreeViewItem& item)
    {
        juce::StringArray names;
        // A row whose unique name is an absolute path is shown by its file name. Other rows keep
        // their unique name, which is why expected lists begin with PinnedFolders.
        for (int i = 0; i < item.getNumSubItems(); ++i)
            names.add (juce::File::isAbsolutePath (item.getSubItem (i)->getUniqueName()) ? juce::File (item.getSubItem (i)->getUniqueName()).getFileName()
                                                                                         : item.getSubItem (i)->getUniqueName());
        return names;
    }

    juce::TreeViewItem* findRow (const juce::File& file)
    {
        // Searches depth first from the root for the row whose unique name is the file's full
        // path; std::function lets the lambda call itself. Only rows that already exist are found,
        // so a folder must be open and read first.
        std::function<juce::TreeViewItem*(juce::TreeViewItem&)> find = [&] (juce::TreeViewItem& item) -> juce::TreeViewItem*
        {
            if (item.getUniqueName() == file.getFullPathName())
                return &item;
            for (int i = 0; i < item.getNumSubItems(); ++i)
                if (auto* found = find (*item.getSubItem (i)))
                    return found;
            return nullptr;
        };
        return find (*page->getTree().getRootItem());
    }

    juce::StringArray menuTexts (juce::TreeViewItem& item)
    {
        juce::StringArray texts;
        // Builds the menu without showing it, then flattens it: a separator becomes "-" and a
        // disabled item gets " (off)".
        const auto menu = page->createContextMenu (item);
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
            texts.add (it.getItem().isSeparator ? "-" : it.getItem().text + (it.getItem().isEnabled ? "" : " (off)"));
        return texts;
    }
};
} // namespace

TEST_F (UserPageFixture, MusicAndDesktopComeFromTheUserFolderSettingsWithTheirFallbacks)
{
    openPage();
    auto& root = *page->getTree().getRootItem();
    // A disabled music folder ("$HOME/") falls back to ~/Music; the desktop is renamed.
    EXPECT_TRUE (rowsBecome (root, "PinnedFolders|home|Music|Desk"));
    EXPECT_NE (findRow (dir / "home/Music"), nullptr);
    // Source names are roles (Home, Music, Desktop), while the rows show folder names such as
    // Desk.
    EXPECT_EQ (page->getSourceNames().joinIntoString ("|"), "Home|Music|Desktop");
}

TEST_F (UserPageFixture, PlacesAreHomeTheUserFoldersThatExistAndTheBookmarks)
{
    makeFiles ({ "home/Downloads/a.wav", "home/Projects/Live Set/b.wav", "home/.hidden/c.wav", "elsewhere/d.wav" });
    (dir / "config/gtk-3.0").createDirectory();
    // The bookmarks mix an escaped path with no label, a labelled path, a duplicate of the music
    // folder, an sftp URL and a missing folder. Only Live Set and Field recordings become new
    // sources.
    const auto live = dir / "home/Projects/Live Set";
    (dir / "config/gtk-3.0/bookmarks").replaceWithText ("file://" + juce::URL::addEscapeChars (live.getFullPathName(), false) + "\n" + "file://" + (dir / "elsewhere").getFullPathName() + " Field recordings\n" + "file://" + (dir / "home/Music").getFullPathName() + " Music again\n" + "sftp://server/share Remote\n" + "file://" + (dir / "missing").getFullPathName() + "\n");
    openPage();

    // Documents does not exist; the music folder is listed once; only local folders that exist.
    EXPECT_EQ (page->getSourceNames().joinIntoString ("|"), "Home|Music|Desktop|Downloads|Live Set|Field recordings");
    auto& root = *page->getTree().getRootItem();
    // A labelled bookmark uses its label as the source name, but its row still shows the folder
    // name (elsewhere).
    EXPECT_TRUE (rowsBecome (root, "PinnedFolders|home|Music|Desk|Downloads|Live Set|elsewhere"));

    // Home's rows leave hidden folders out.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  {
                                      // Home's row may not exist yet when polling starts, so the
                                      // open is retried inside the condition until the Projects
                                      // row appears.
                                      if (auto* home = findRow (dir / "home"))
                                          home->setOpen (true);
                                      return findRow (dir / "home/Projects") != nullptr; }));
    EXPECT_TRUE (rowsBecome (*findRow (dir / "home"), "Desk|Downloads|Music|Projects|Samples"));
}

TEST_F (UserPageFixture, PinnedFoldersPersistOnceEachAndUnpinningRemovesThem)
{
    openPage();
    const auto samples = (dir / "home/Samples").getFullPathName();
    const auto gone = (dir / "home/Gone").getFullPathName();

    // The second pin of samples adds nothing, and the missing Gone folder is still accepted; the
    // stored array mirrors the two entries.
    page->pin (samples);
    page->pin (samples);
    page->pin (gone);
    EXPECT_EQ (page->getPinnedPaths().joinIntoString ("|"), samples + "|" + gone);
    const auto* stored = settings->getProperty (UserSamplePage::PidPinnedFolders, {}).getArray();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->size(), 2);

    // The next start rebuilds them from the settings file, in pinning order;
    // a folder that no longer exists keeps its row with its name.
    page.reset();
    // The new AppSettings reads the file written here, so the pins must have reached disk, not
    // just memory.
    settings->saveIfNeeded();
    openSettings();
    openPage();
    EXPECT_EQ (page->getPinnedPaths().joinIntoString ("|"), samples + "|" + gone);
    EXPECT_TRUE (rowsBecome (page->getPinnedFoldersItem(), "Samples|Gone"));
    // After the restart the pinned group starts open.
    EXPECT_TRUE (page->getPinnedFoldersItem().isOpen());

    // Unpinning updates the path list, the rows and the stored array together.
    page->unpin (samples);
    EXPECT_EQ (page->getPinnedPaths().joinIntoString ("|"), gone);
    EXPECT_TRUE (rowsBecome (page->getPinnedFoldersItem(), "Gone"));
    EXPECT_EQ (settings->getProperty (UserSamplePage::PidPinnedFolders, {}).getArray()->size(), 1);
}

TEST_F (UserPageFixture, TheMenuOffersWhatEachRowAllows)
{
    openPage();
    // Rows arrive as the sources read their folders, so the test waits for them before searching.
    ASSERT_TRUE (rowsBecome (*page->getTree().getRootItem(), "PinnedFolders|home|Music|Desk"));
    auto* music = findRow (dir / "home/Music");
    ASSERT_NE (music, nullptr);
    music->setOpen (true);
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return findRow (dir / "home/Music/Loops") != nullptr; }));

    auto* loops = findRow (dir / "home/Music/Loops");
    auto* kick = findRow (dir / "home/Music/kick.wav");
    ASSERT_NE (kick, nullptr);

    // Music is a source root, so its menu has only "Show in file manager". A folder inside it can
    // be pinned, a file can be previewed, and the group row offers to pick a folder.
    EXPECT_EQ (menuTexts (*music).joinIntoString ("|"), "Show in file manager");
    EXPECT_EQ (menuTexts (*loops).joinIntoString ("|"), "Pin|-|Show in file manager");
    EXPECT_EQ (menuTexts (*kick).joinIntoString ("|"), "Preview play|-|Show in file manager");
    EXPECT_EQ (menuTexts (page->getPinnedFoldersItem()).joinIntoString ("|"), "Pin a folder...");

    page->pin (loops->getUniqueName());
    // Once Loops is pinned, its Pin item stays in the menu but is disabled.
    EXPECT_EQ (menuTexts (*loops).joinIntoString ("|"), "Pin (off)|-|Show in file manager");

    // The pinned folder's own row, and a folder inside it.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return dynamic_cast<juce::TreeViewItem*> (page->getPinnedFoldersItem().getSubItem (0)) != nullptr
                                           && page->getPinnedFoldersItem().getSubItem (0)->getNumSubItems() > 0; }));
    // The pinned row is created and read after pin returns, which is why the test waited above for
    // it to have children.
    auto* pinnedRow = page->getPinnedFoldersItem().getSubItem (0);
    // The pinned folder's own row offers Unpin. A folder inside it, Deep, the only child of Loops,
    // offers neither Pin nor Unpin.
    EXPECT_EQ (menuTexts (*pinnedRow).joinIntoString ("|"), "Unpin|-|Show in file manager");
    pinnedRow->setOpen (true);
    auto* deepInPinned = pinnedRow->getSubItem (0);
    ASSERT_NE (deepInPinned, nullptr);
    EXPECT_EQ (juce::File (deepInPinned->getUniqueName()).getFileName(), "Deep");
    EXPECT_EQ (menuTexts (*deepInPinned).joinIntoString ("|"), "Show in file manager");
}

TEST_F (UserPageFixture, AMountedVolumeAppearsAboutASecondLaterAndGoesWhenUnmounted)
{
    const auto stick = dir / "media/STICK";
    (stick.getChildFile ("Drums")).createDirectory();
    openPage();
    auto& root = *page->getTree().getRootItem();
    ASSERT_TRUE (rowsBecome (root, "PinnedFolders|home|Music|Desk"));

    // The disk and its partition are registered before the mount, so the mount entry for 8:17 can
    // be tied to a known partition.
    system.addDisk ("sdb", "8:16", "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0", true, "Cruzer Blade");
    system.addPartition ("sdb", "sdb1", "8:17");
    system.mount ("8:17", stick.getFullPathName(), "vfat", "/dev/sdb1");

    // The volume shows up as a source named by its mount path, polled for up to 5 s, while its row
    // shows the folder name STICK.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return page->getSourceNames().contains (stick.getFullPathName()); },
                                  5000));
    EXPECT_TRUE (rowsBecome (root, "PinnedFolders|home|Music|Desk|STICK"));
    auto* volumeRow = findRow (stick);
    ASSERT_NE (volumeRow, nullptr);
    EXPECT_EQ (menuTexts (*volumeRow).joinIntoString ("|"), "Show in file manager");

    // Unmounting removes both the source and its row.
    system.unmount (stick.getFullPathName());
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return ! page->getSourceNames().contains (stick.getFullPathName()); },
                                  5000));
    EXPECT_TRUE (rowsBecome (root, "PinnedFolders|home|Music|Desk"));
}
