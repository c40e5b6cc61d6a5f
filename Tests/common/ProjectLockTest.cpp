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
