// The updater's pure rules: the textual version comparison, the size
// notation of the download window and the name an installer is saved under.

#include "common/updater/Updater.h"

#include <gtest/gtest.h>

using common::updater::Updater;

TEST (UpdaterRules, VersionsCompareTokenByTokenAsText)
{
    struct Case
    {
        const char *a, *b;
        bool greater;
    };
    const Case cases[] = {
        { "1.0.0.0336", "1.0.0.0336", false },
        { "1.0.1", "1.0.0.0336", true },      // third token decides
        { "1.0.0", "1.0.0.0336", false },     // only three tokens compared, all equal
        { "1.0.0.0400", "1.0.0.0336", true }, // zero-padded: text order is number order
        { "1.0.0.0336", "1.0.0.0400", false },
        { "10.0", "9.0", false }, // text, not numbers
        { "2", "1.9.9", true },
        { "", "1.0", false },
        { "1.0", "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Updater::isVersionGreater (c.a, c.b), c.greater) << c.a << " vs " << c.b;
}

TEST (UpdaterRules, SizesAndInstallerNames)
{
    EXPECT_EQ (Updater::formatByteSize (0), "0.0 B");
    EXPECT_EQ (Updater::formatByteSize (1023), "1023.0 B");
    EXPECT_EQ (Updater::formatByteSize (1536), "1.5 KB");
    EXPECT_EQ (Updater::formatByteSize (5 * 1024 * 1024 + 512 * 1024), "5.5 MB");
    EXPECT_EQ (Updater::formatByteSize ((juce::int64) 3 << 40), "3072.0 GB");

    // The name comes from the web: it never leaves the download folder,
    // hides itself or carries shell syntax.
    EXPECT_EQ (Updater::installerFileName ("https://example.invalid/a/zento8-1.0.1.deb"), "zento8-1.0.1.deb");
    EXPECT_EQ (Updater::installerFileName ("https://example.invalid/a/..%2F..%2F.bashrc"), "_.._.bashrc");
    EXPECT_EQ (Updater::installerFileName ("https://example.invalid/a/%24(rm%20-rf%20~);x.run"), "__rm_-rf____x.run");
    EXPECT_EQ (Updater::installerFileName ("https://example.invalid/"), "installer");
    EXPECT_EQ (Updater::installerFileName ("https://example.invalid/.."), "installer");
}
