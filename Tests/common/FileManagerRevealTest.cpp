#include "common/FileManagerReveal.h"
#include "common/UserFolders.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

TEST (FileManagerReveal, PathsTravelAsOneEscapedUriArgumentNeverThroughAShell)
{
    test::ScopedTempDir dir;
    const auto folder = dir / "it's $(touch pwned) `x` \"q\"";
    const auto file = folder.getChildFile ("-rf; kick.wav");
    folder.createDirectory();
    file.replaceWithText ("x");

    // A folder is opened itself; a file is shown in its folder, or the folder opened.
    const auto forFolder = common::FileManagerReveal::commandsFor (folder);
    ASSERT_EQ (forFolder.size(), 1);
    EXPECT_EQ (forFolder[0][0], "xdg-open");
    ASSERT_EQ (forFolder[0].size(), 2);
    EXPECT_TRUE (forFolder[0][1].startsWith ("file://"));

    const auto forFile = common::FileManagerReveal::commandsFor (file);
    ASSERT_EQ (forFile.size(), 2);
    EXPECT_EQ (forFile[0][0], "gdbus");
    EXPECT_EQ (forFile[1][0], "xdg-open");

    for (const auto& command : { forFolder[0], forFile[0], forFile[1] })
        for (const auto& argument : command)
        {
            // Each path is one argument of a program started without a shell;
            // the URI escapes what would split or quote it anyway, and the D-Bus
            // call's string literal holds no quote of its own.
            for (const auto* bad : { "`", "\"", " " })
                EXPECT_FALSE (argument.startsWith ("file://") && argument.contains (bad)) << argument;
            EXPECT_FALSE (argument.startsWith ("['") && argument.substring (2, argument.length() - 2).containsChar ('\'')) << argument;
        }

    // The URI leads back to the same file.
    EXPECT_EQ (juce::URL (forFolder[0][1]).getLocalFile(), folder);
    EXPECT_FALSE ((dir / "pwned").exists());
}

TEST (UserFolders, ReadsTheXdgFileAndFallsBackForMissingOrDisabledEntries)
{
    test::ScopedTempDir dir;
    const auto home = dir / "home";
    const common::UserFolders none (home, dir / "config");
    EXPECT_EQ (none.getMusicFolder(), home.getChildFile ("Music"));
    EXPECT_EQ (none.getDesktopFolder(), home.getChildFile ("Desktop"));

    (dir / "config").createDirectory();
    (dir / "config/user-dirs.dirs").replaceWithText ("XDG_MUSIC_DIR=\"/srv/audio\"\n# XDG_DESKTOP_DIR=\"$HOME/Nope\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    const common::UserFolders set (home, dir / "config");
    EXPECT_EQ (set.getMusicFolder(), juce::File ("/srv/audio"));
    EXPECT_EQ (set.getDesktopFolder(), home.getChildFile ("Schreibtisch"));
}
