/*
 * Runs the tool through test::runTool to check its command-line contract. That covers the
 * --version line against the VERSION file beside ZENTO_SOURCE_DIR, each command's help text, exit
 * status 2 for usage errors, and the JSON documents printed by show and info. Each test uses its
 * own ScopedTempDir, and the JSON test first builds a data set by running assign and save-bank.
 */
#include "ToolRunner.h"
#include "sndxfrm/AudioTestFiles.h"

#include <gtest/gtest.h>

// What scripts rely on: the version, per-command help, JSON documents on
// standard output only, and the documented exit statuses.

TEST (ToolConventions, VersionAndHelpOfEveryCommand)
{
    test::ScopedTempDir dir;
    // The expected version is the trimmed text of the VERSION file beside ZENTO_SOURCE_DIR.
    const auto version = juce::File (ZENTO_SOURCE_DIR).getSiblingFile ("VERSION").loadFileAsString().trim();

    const auto shown = test::runTool (dir.get(), { "--version" });
    EXPECT_EQ (shown.status, 0);
    // Exact match, with exactly one trailing newline.
    EXPECT_EQ (shown.out, "zento8 (ZENTO-8 Sample Manager) " + version + "\n");

    const auto overall = test::runTool (dir.get(), { "--help" });
    EXPECT_EQ (overall.status, 0);
    EXPECT_TRUE (overall.out.contains ("130")) << overall.out;

    // Each of these 24 commands must answer --help with status 0 and a usage line that names it.
    // It must also give the same text as help followed by the command.
    for (const auto* command : { "show", "info", "drives", "convert", "decode", "assign", "delete", "rename", "trim", "trim-silence", "normalize", "estimate-bpm", "gain", "loop", "bpm", "favorite", "save-bank", "load-bank", "swap-banks", "export", "import", "backup", "restore", "version" })
    {
        const auto help = test::runTool (dir.get(), { command, "--help" });
        EXPECT_EQ (help.status, 0) << command << help.err;
        EXPECT_TRUE (help.out.startsWith (juce::String ("Usage: zento8 [--data-dir DIR] [--verbose] ") + command)) << help.out;
        EXPECT_TRUE (help.out.contains ("Exit status:")) << command;
        EXPECT_EQ (help.out, test::runTool (dir.get(), { "help", command }).out) << command;
    }

    // Usage errors are 2, also an unknown command and --json where none is printed.
    EXPECT_EQ (test::runTool (dir.get(), { "frobnicate" }).status, 2);
    // No arguments at all is a usage error as well.
    EXPECT_EQ (test::runTool (dir.get(), {}).status, 2);
    EXPECT_EQ (test::runTool (dir.get(), { "favorite", "--json" }).status, 2);
}

TEST (ToolConventions, JsonDocumentsOfShowAndInfo)
{
    test::ScopedTempDir dir;
    const auto wav = dir / "Kick.wav";
    ASSERT_TRUE (test::audio::writeFile (wav, test::audio::makeWav ({ 1, 2, 48000, 24, 24000 })));
    // Quotes in the file name and in the bank name make the JSON output escape them.
    ASSERT_TRUE ((dir / "notes \"quoted\".txt").replaceWithText ("hello"));
    const auto data = (dir / "data").getFullPathName();

    // Slot C of bank 2 gets the 0.5-second WAV.
    ASSERT_EQ (test::runTool (dir.get(), { "--data-dir", data, "assign", "2", "C", wav.getFullPathName() }).status, 0);
    ASSERT_EQ (test::runTool (dir.get(), { "--data-dir", data, "save-bank", "2", "Live \"B\"" }).status, 0);

    const auto show = test::runTool (dir.get(), { "--data-dir", data, "show", "--json" });
    ASSERT_EQ (show.status, 0) << show.err;
    const auto set = juce::JSON::parse (show.out);
    ASSERT_TRUE (set.isObject()) << show.out;
    EXPECT_EQ (set["dataFolder"].toString(), data);
    // The document lists 15 banks. Index 1 is bank 2, and slot index 2 is slot C.
    ASSERT_EQ (set["banks"].size(), 15);
    const auto slot = set["banks"][1]["slots"][2];
    EXPECT_EQ (slot["slot"].toString(), "C");
    EXPECT_FALSE ((bool) slot["empty"]);
    EXPECT_EQ (slot["name"].toString(), "Kick");
    // 24000 frames at 48000 Hz give 0.5 s.
    EXPECT_DOUBLE_EQ ((double) slot["seconds"], 0.5);
    EXPECT_TRUE ((bool) set["banks"][1]["slots"][0]["empty"]);
    EXPECT_EQ ((int) set["collection"]["capacity"], 100);
    // The saved bank's name comes back with its quotes once parsed.
    EXPECT_EQ (set["collection"]["banks"][0]["name"].toString(), "Live \"B\"");

    // A file that fails is on standard error only; the document still parses.
    const auto info = test::runTool (dir.get(), { "info", "--json", (dir / "notes \"quoted\".txt").getFullPathName(), wav.getFullPathName() });
    EXPECT_EQ (info.status, 1);
    EXPECT_TRUE (info.err.contains ("notes")) << info.err;
    // Only the WAV appears in files; the failing text file shows up on standard error alone.
    const auto files = juce::JSON::parse (info.out)["files"];
    ASSERT_EQ (files.size(), 1) << info.out;
    EXPECT_EQ (files[0]["path"].toString(), wav.getFullPathName());
    EXPECT_EQ ((int) files[0]["sampleRate"], 48000);
    EXPECT_EQ ((int) files[0]["channels"], 2);
    EXPECT_EQ ((juce::int64) files[0]["frames"], 24000);
}
