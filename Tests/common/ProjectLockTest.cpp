#include "common/ProjectLock.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST (ProjectLock, OneHolderAtATimeAndTheRefusalNamesIt)
{
    test::ScopedTempDir dir;
    const auto folder = dir / "project";

    {
        const common::ProjectLock first (folder);
        ASSERT_TRUE (first.isLocked());
        EXPECT_TRUE (folder.isDirectory());

        // flock() locks per open file, so a second lock in the same process is refused too.
        const common::ProjectLock second (folder);
        EXPECT_FALSE (second.isLocked());
        EXPECT_TRUE (second.getErrorMessage().contains ("process " + juce::String ((int) ::getpid())))
            << second.getErrorMessage();
        EXPECT_TRUE (second.getErrorMessage().contains (folder.getFullPathName()));
    }

    const common::ProjectLock again (folder);
    EXPECT_TRUE (again.isLocked());
}

// A holder killed outright (kill -9, a crash) cannot release the lock itself;
// the system does, so the next program may open the data folder.
TEST (ProjectLock, IsFreeAgainAfterItsHolderWasKilled)
{
    test::ScopedTempDir dir;
    const auto folder = dir / "project";
    const auto held = dir / "project.held";

    juce::ChildProcess holder;
    ASSERT_TRUE (holder.start (juce::StringArray{ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                  "--hold-project-lock",
                                                  folder.getFullPathName() },
                               0));
    ASSERT_TRUE (test::waitUntil ([&]
                                  { return held.existsAsFile() || ! holder.isRunning(); }));
    ASSERT_TRUE (held.existsAsFile()) << "the holder did not take the lock";

    {
        const common::ProjectLock refused (folder);
        EXPECT_FALSE (refused.isLocked());
    }

    ASSERT_TRUE (holder.kill()); // SIGKILL
    ASSERT_TRUE (holder.waitForProcessToFinish (10000));

    const common::ProjectLock again (folder);
    EXPECT_TRUE (again.isLocked()) << again.getErrorMessage();
}
