// The sample trees on a temporary folder tree: their order, what is read
// when, selection by file, drags and icons.

#include "common/AudioFileTools.h"
#include "padkit/browse/BrowseIcons.h"
#include "padkit/browse/FileListTreeItem.h"
#include "padkit/browse/FileTreeComponent.h"
#include "padkit/ui/DragDescription.h"
#include "padkit/ui/UiTestHelpers.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::browse::FileEntry;
using padkit::browse::FileListTreeItem;
using padkit::browse::FileTreeComponent;
using Rules = padkit::browse::OSDependentFileComparisonRules;

/** A tree on its own thread over a folder, as a sample page builds it. */
struct TreeFixture
{
    explicit TreeFixture (const juce::File& folder)
    {
        list.setDirectory (folder, true, true);
        tree = std::make_unique<FileTreeComponent> (list);
        tree->setDragAndDropDescription ("FactorySample");
        tree->addChangeListener (&changes);
        thread.startThread();
    }

    ~TreeFixture()
    {
        tree->removeChangeListener (&changes);
        tree.reset();
        thread.stopThread (2000);
    }

    /** Waits until the folder's row exists and every open list has read its folder. */
    bool settle()
    {
        const auto settled = [this]
        { return tree->getRootItem() != nullptr && ! tree->getScanner().isStillLoading() && ! list.isStillLoading(); };

        // A list stops loading on its thread just before its last change
        // message is posted: that message is let through too.
        if (! test::pumpUntil (settled))
            return false;
        test::pumpFor (50);
        return settled();
    }

    juce::StringArray namesUnder (const juce::File& folder) const
    {
        juce::StringArray names;
        if (auto* item = tree->findItem (folder))
            for (int i = 0; i < item->getNumSubItems(); ++i)
                if (auto* child = dynamic_cast<FileListTreeItem*> (item->getSubItem (i)))
                    names.add (child->getFile().getFileName());
        return names;
    }

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    juce::TimeSliceThread thread{ "FileTreeTest" };
    juce::WildcardFileFilter filter{ common::AudioFileTools::audioFilePattern, "*", {} };
    juce::DirectoryContentsList list{ &filter, thread };
    std::unique_ptr<FileTreeComponent> tree;
    Counter changes;
};

void makeFiles (const juce::File& root, const juce::StringArray& paths)
{
    for (const auto& path : paths)
    {
        const auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        if (path.endsWithChar ('/'))
            file.createDirectory();
        else
            file.replaceWithText ("x");
    }
}
} // namespace

TEST (FileTreeOrder, EachSystemSortsAsItsFileManager)
{
    struct Case
    {
        Rules::System system;
        FileEntry a, b;
        int expected; // sign of compare (a, b)
    };

    const Case cases[] = {
        // Linux: upper-cased paths, folders mixed; a tie goes to the reverse raw order.
        { Rules::System::linuxRules, { "/s/kick.wav", false }, { "/s/Snare.wav", false }, -1 },
        { Rules::System::linuxRules, { "/s/Loops", true }, { "/s/kick.wav", false }, 1 },
        { Rules::System::linuxRules, { "/s/a.wav", false }, { "/s/A.wav", false }, -1 },
        { Rules::System::linuxRules, { "/s/_x.wav", false }, { "/s/a.wav", false }, 1 }, // '_' lies between 'Z' and 'a'
        // Windows: folders first, then lower-cased paths.
        { Rules::System::windowsRules, { "/s/Zeta", true }, { "/s/alpha.wav", false }, -1 },
        { Rules::System::windowsRules, { "/s/B.wav", false }, { "/s/a.wav", false }, 1 },
        // Elsewhere: lower-cased paths, folders mixed.
        { Rules::System::otherRules, { "/s/Zeta", true }, { "/s/alpha.wav", false }, 1 },
        { Rules::System::otherRules, { "/s/_x.wav", false }, { "/s/a.wav", false }, -1 },
    };

    for (const auto& c : cases)
    {
        const auto result = Rules (c.system).compare (c.a, c.b);
        EXPECT_EQ ((result > 0) - (result < 0), c.expected) << c.a.fullPath << " vs " << c.b.fullPath << " rules " << (int) c.system;
    }
}

TEST (FileTree, ReadsAFolderOnlyWhileItIsOpenAndSortsWhatItRead)
{
    test::ScopedTempDir dir;
    makeFiles (dir.get(), { "snare.wav", "Kick.WAV", "notes.txt", "Loops/bass.flac", "Loops/Deep/sub.aif", "empty/" });
    TreeFixture f (dir.get());
    ASSERT_TRUE (f.settle());

    // Files the slots cannot take are not listed; folders and files are mixed.
    EXPECT_EQ (f.namesUnder (dir.get()).joinIntoString ("|"), "empty|Kick.WAV|Loops|snare.wav");
    EXPECT_GE (f.changes.count, 1); // the new root row was announced

    // A closed folder has a row but nothing was read below it.
    const auto loops = dir / "Loops";
    auto* loopsItem = f.tree->findItem (loops);
    ASSERT_NE (loopsItem, nullptr);
    EXPECT_TRUE (loopsItem->mightContainSubItems());
    EXPECT_EQ (loopsItem->getNumSubItems(), 0);
    EXPECT_EQ (f.tree->getScanner().getNumOpenFolders(), 0);

    loopsItem->setOpen (true);
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.namesUnder (loops).joinIntoString ("|"), "bass.flac|Deep");
    EXPECT_TRUE (f.tree->getScanner().isOpen (loops));

    // Open a folder below, then close the upper one: both lists go, and the
    // folder is read again when it opens again.
    f.tree->findItem (loops.getChildFile ("Deep"))->setOpen (true);
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.namesUnder (loops.getChildFile ("Deep")).joinIntoString ("|"), "sub.aif");
    EXPECT_EQ (f.tree->getScanner().getNumOpenFolders(), 2);
    loopsItem->setOpen (false);
    EXPECT_EQ (f.tree->getScanner().getNumOpenFolders(), 0);

    (loops.getChildFile ("new.wav")).replaceWithText ("x");
    loopsItem->setOpen (true);
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.namesUnder (loops).joinIntoString ("|"), "bass.flac|Deep|new.wav");

    // A file deleted on disk loses its row at the next reading; a vanished
    // folder takes the open lists below it along.
    (dir / "snare.wav").deleteFile();
    loops.deleteRecursively();
    f.list.refresh();
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.namesUnder (dir.get()).joinIntoString ("|"), "empty|Kick.WAV");
    EXPECT_EQ (f.tree->findItem (loops.getChildFile ("bass.flac")), nullptr);
    EXPECT_EQ (f.tree->getScanner().getNumOpenFolders(), 0);
}

TEST (FileTree, AMissingFolderStillGetsItsRow)
{
    test::ScopedTempDir dir;
    TreeFixture f (dir / "not-there");
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.tree->getRootItem()->getUniqueName(), (dir / "not-there").getFullPathName());
    EXPECT_EQ (f.tree->getRootItem()->getNumSubItems(), 0);
    EXPECT_EQ (f.changes.count, 1);
}

TEST (FileTree, FilesDragWithTheTreesDescriptionFoldersDoNotAndIconsFollowOpenness)
{
    test::ScopedTempDir dir;
    makeFiles (dir.get(), { "Kicks/kick.wav", "clap.wav" });
    TreeFixture f (dir.get());
    ASSERT_TRUE (f.settle());

    auto* folder = f.tree->findItem (dir / "Kicks");
    auto* file = f.tree->findItem (dir / "clap.wav");
    ASSERT_TRUE (folder != nullptr && file != nullptr);
    EXPECT_TRUE (folder->getDragSourceDescription().isVoid());
    EXPECT_EQ (file->getDragSourceDescription().toString(), "FactorySample");
    EXPECT_TRUE (padkit::ui::DragDescription::isSample (file->getDragSourceDescription().toString()));
    EXPECT_EQ (file->getUniqueName(), (dir / "clap.wav").getFullPathName());

    using padkit::browse::BrowseIcons;
    ASSERT_FALSE (test::ui::sameImages (BrowseIcons::openFolder(), BrowseIcons::closedFolder()));
    folder->setOpen (true);
    EXPECT_TRUE (test::ui::sameImages (folder->getIcon(), BrowseIcons::openFolder()));
    folder->setOpen (false);
    EXPECT_TRUE (test::ui::sameImages (folder->getIcon(), BrowseIcons::closedFolder()));
}

TEST (FileTree, SelectionByFileWaitsForItsFolderAndGivesUpWhenNothingIsLoading)
{
    test::ScopedTempDir dir;
    makeFiles (dir.get(), { "a.wav", "Sub/b.wav" });
    TreeFixture f (dir.get());
    ASSERT_TRUE (f.settle());

    f.tree->setSelectedFile (dir / "a.wav");
    EXPECT_EQ (f.tree->getSelectedFile(), dir / "a.wav");
    EXPECT_FALSE (f.tree->hasPendingSelection());

    // Inside a closed folder: no row will come, so the selection is cleared
    // and the tree says so.
    const auto before = f.changes.count;
    f.tree->setSelectedFile (dir / "Sub/b.wav");
    EXPECT_FALSE (f.tree->hasPendingSelection());
    EXPECT_EQ (f.tree->getNumSelectedFiles(), 0);
    test::pumpFor (20);
    EXPECT_EQ (f.changes.count, before + 1);

    // While a folder is being read the file stays pending, then is selected.
    f.tree->findItem (dir / "Sub")->setOpen (true);
    f.tree->setSelectedFile (dir / "Sub/b.wav");
    EXPECT_TRUE (f.tree->hasPendingSelection());
    ASSERT_TRUE (f.settle());
    EXPECT_FALSE (f.tree->hasPendingSelection());
    EXPECT_EQ (f.tree->getSelectedFile(), dir / "Sub/b.wav");
}

TEST (FileTree, ShownFoldersFollowTheDiskAndAVanishedFolderCloses)
{
    test::ScopedTempDir dir;
    makeFiles (dir.get(), { "a.wav", "Loops/b.wav", "Closed/c.wav" });
    TreeFixture f (dir.get());
    ASSERT_TRUE (f.settle());
    const auto loops = dir.get().getChildFile ("Loops");
    f.tree->findItem (loops)->setOpen (true);
    ASSERT_TRUE (f.settle());

    // Only what is shown is watched.
    EXPECT_TRUE (f.tree->getScanner().isWatching (dir.get()));
    EXPECT_TRUE (f.tree->getScanner().isWatching (loops));
    EXPECT_FALSE (f.tree->getScanner().isWatching (dir.get().getChildFile ("Closed")));

    const auto rowsAre = [&] (const juce::File& folder, const juce::String& names)
    {
        return test::pumpUntil ([&]
                                { return f.namesUnder (folder).joinIntoString ("|") == names; },
                                5000);
    };

    // Created, renamed and deleted while the tree is shown, with no refresh asked.
    dir.get().getChildFile ("new.wav").replaceWithText ("x");
    loops.getChildFile ("deep").createDirectory();
    EXPECT_TRUE (rowsAre (dir.get(), "a.wav|Closed|Loops|new.wav")) << f.namesUnder (dir.get()).joinIntoString ("|");
    EXPECT_TRUE (rowsAre (loops, "b.wav|deep"));

    f.tree->findItem (dir.get().getChildFile ("a.wav"))->setSelected (true, true);
    ASSERT_TRUE (loops.getChildFile ("b.wav").moveFileTo (loops.getChildFile ("renamed.wav")));
    dir.get().getChildFile ("new.wav").deleteFile();
    EXPECT_TRUE (rowsAre (loops, "deep|renamed.wav"));
    EXPECT_TRUE (rowsAre (dir.get(), "a.wav|Closed|Loops"));
    EXPECT_TRUE (f.tree->findItem (dir.get().getChildFile ("a.wav"))->isSelected()) << "the selection stays while a folder is read again";

    // An open folder that disappears takes its row, its reader and its watch along.
    ASSERT_TRUE (loops.deleteRecursively());
    EXPECT_TRUE (rowsAre (dir.get(), "a.wav|Closed"));
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return f.tree->getScanner().getNumOpenFolders() == 0 && ! f.tree->getScanner().isWatching (loops); },
                                  5000));
    EXPECT_EQ (f.tree->findItem (loops.getChildFile ("deep")), nullptr);
}
