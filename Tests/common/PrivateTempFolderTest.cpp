#include "common/PrivateTempFolder.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using common::PrivateTempFolder;

mode_t modeOf (const juce::File& f)
{
    struct stat info
    {
    };
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

TEST (PrivateTempFolder, CreatesClosesAndRefusesFolders)
{
    test::ScopedTempDir dir;

    // Created closed to others.
    const auto fresh = dir / "fresh";
    ASSERT_TRUE (PrivateTempFolder::makePrivate (fresh));
    EXPECT_TRUE (fresh.isDirectory());
    EXPECT_EQ (modeOf (fresh), 0700u);
    EXPECT_TRUE (PrivateTempFolder::makePrivate (fresh)) << "an existing folder of ours is used again";

    // One of ours that others may enter is closed before use.
    const auto open = dir / "open";
    ASSERT_TRUE (open.createDirectory());
    ASSERT_EQ (::chmod (open.getFullPathName().toRawUTF8(), 0777), 0);
    EXPECT_TRUE (PrivateTempFolder::makePrivate (open));
    EXPECT_EQ (modeOf (open), 0700u);

    // A link to a folder, a plain file and nothing at all are refused.
    const auto target = dir / "target";
    ASSERT_TRUE (target.createDirectory());
    const auto link = dir / "link";
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    EXPECT_FALSE (PrivateTempFolder::makePrivate (link));
    const auto file = dir / "file";
    ASSERT_TRUE (file.replaceWithText ("x"));
    EXPECT_FALSE (PrivateTempFolder::makePrivate (file));
    EXPECT_FALSE (PrivateTempFolder::makePrivate (juce::File()));
}

TEST (PrivateTempFolder, RefusesAFolderAnotherUserOwns)
{
    // The root folder stands in for a folder another user made first.
    if (::getuid() == 0)
    {
        // As root every folder is ours to use; a folder owned by another id shows the refusal.
        test::ScopedTempDir dir;
        const auto foreign = dir / "foreign";
        ASSERT_TRUE (foreign.createDirectory());
        ASSERT_EQ (::chown (foreign.getFullPathName().toRawUTF8(), 12345, 12345), 0);
        ASSERT_EQ (::chmod (foreign.getFullPathName().toRawUTF8(), 0777), 0);
        EXPECT_FALSE (PrivateTempFolder::makePrivate (foreign));
        EXPECT_EQ (modeOf (foreign), 0777u) << "a folder that is not ours is left as it is";
    }
    else
    {
        EXPECT_FALSE (PrivateTempFolder::makePrivate (juce::File ("/")));
    }
}

TEST (PrivateTempFolder, LivesInTheRuntimeFolderOrCarriesTheUserId)
{
    const auto folder = PrivateTempFolder::get ("zento-test-private");
    ASSERT_NE (folder, juce::File());
    EXPECT_EQ (modeOf (folder), 0700u);

    const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    if (folder.getParentDirectory() != juce::File (runtime))
    {
        EXPECT_EQ (folder.getFileName(), "zento-test-private-" + juce::String ((juce::int64)::getuid()));
    }

    folder.deleteRecursively();
}
} // namespace
