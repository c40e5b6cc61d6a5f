/*
 * Runs the command-line tool as a child process to back up and restore a stored data set in a
 * project folder built here. makeDataSet writes seeded WAVs into a scratch folder, assigns them to
 * slots and saves the model and the bank collection. storedTree fingerprints every saved file by
 * relative path and MD5, so a test can compare the whole stored state before and after a command.
 * The tests cover a round trip, refusal while this process holds the project lock, and
 * cancellation by SIGINT or SIGTERM part way through, which must leave the previous package or
 * data set as it was.
 */
#include "ToolRunner.h"
#include "common/AppConstants.h"
#include "common/ProjectLock.h"
#include "padkit/dataset/PdkDataSet.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace
{
using test::finishTool;
using test::runTool;
using test::startTool;
using Run = test::ToolRun;

// Writes a stereo 96 kHz 24-bit WAV whose channels are sines of different pitch plus noise from
// the seed, so each seed gives a file with its own bytes and hash. When creation succeeds, the
// JUCE writer owns the FileOutputStream and closes it when it is destroyed at the end of this
// function.
juce::File writeWav (const juce::File& file, int numFrames, int seed)
{
    juce::AudioBuffer<float> buffer (2, numFrames);
    juce::Random random (seed);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numFrames; ++i)
            buffer.setSample (c, i, std::sin ((float) i * 0.01f * (float) (c + 1)) * 0.5f + random.nextFloat() * 0.01f);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 96000.0, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, numFrames);
    return file;
}

/** A stored data set in the test's project folder with a few samples. */
void makeDataSet (const juce::File& scratch, int numSlots, int framesPerSlot)
{
    auto dataSet = padkit::dataset::PdkDataSet::createInstance();
    auto& banks = dataSet->getModel()->getBankList();

    for (int i = 0; i < numSlots; ++i)
    {
        // Slot i goes to bank i / 4 at position i % 4, so six slots fill bank 0 and the first two
        // slots of bank 1.
        auto* slot = banks.getUnchecked (i / 4)->getSlotList().getUnchecked (i % 4);
        ASSERT_TRUE (slot->assignAudioFile (writeWav (scratch.getChildFile ("s" + juce::String (i) + ".wav"), framesPerSlot, i), nullptr, true));
    }

    // Only bank 0, renamed, is added to the collection, so the collection's saved files hold that
    // bank's samples alone.
    banks.getUnchecked (0)->setBankName ("first");
    dataSet->getBankCollection()->add (banks.getUnchecked (0));
    test::pumpFor (20);
    dataSet->getModel()->saveIfNeeded();
    dataSet->getBankCollection()->saveIfNeeded();
}

// Maps each file under model and bankcollection, keyed by its path relative to the project, to the
// MD5 of its bytes. Two equal maps mean the same files with the same contents, and a missing or
// extra file changes the size.
juce::StringPairArray storedTree (const juce::File& project)
{
    juce::StringPairArray result;

    for (auto folder : { "model", "bankcollection" })
        for (const auto& f : project.getChildFile (folder).findChildFiles (juce::File::findFiles, true))
            result.set (f.getRelativePathFrom (project), juce::MD5 (f).toHexString());

    return result;
}
} // namespace

TEST (DataSetCommands, BackupAndRestoreRoundTrip)
{
    test::ScopedProjectDir project;
    test::ScopedTempDir scratch;
    makeDataSet (scratch.get(), 3, 9600);
    const auto before = storedTree (project.get());
    // Three slots all land in bank 0, which is also the bank in the collection, so the count
    // expects three samples in each folder plus two other files.
    ASSERT_EQ (before.size(), 2 + 3 + 3);

    const auto package = scratch / "b.zip";
    const auto backup = runTool (scratch.get(), { "--data-dir", project.get().getFullPathName(), "backup", package.getFullPathName() });
    ASSERT_EQ (backup.status, 0) << backup.err;
    EXPECT_TRUE (backup.out.contains ("b.zip"));
    // The package holds one entry per stored file, the same eight the tree counted.
    EXPECT_EQ (juce::ZipFile (package).getNumEntries(), 8);

    // Removes the model and the collection's samples so the restore has to recreate them; the tree
    // comparison then demands every file back byte for byte.
    project.get().getChildFile ("model").deleteRecursively();
    project.get().getChildFile ("bankcollection/samples").deleteRecursively();

    const auto restore = runTool (scratch.get(), { "--data-dir", project.get().getFullPathName(), "restore", package.getFullPathName() });
    ASSERT_EQ (restore.status, 0) << restore.err;
    EXPECT_EQ (storedTree (project.get()), before);

    // Failures are explained on standard error with a non-zero status.
    package.replaceWithText ("not a zip");
    const auto invalid = runTool (scratch.get(), { "--data-dir", project.get().getFullPathName(), "restore", package.getFullPathName() });
    // A file that is not a zip is refused before anything in the project changes, as the tree
    // comparison that follows checks.
    EXPECT_EQ (invalid.status, 1);
    EXPECT_TRUE (invalid.err.contains ("not a backup package")) << invalid.err;
    EXPECT_EQ (storedTree (project.get()), before);

    const auto missing = runTool (scratch.get(), { "--data-dir", project.get().getFullPathName(), "restore", (scratch / "none.zip").getFullPathName() });
    EXPECT_EQ (missing.status, 1);
    EXPECT_TRUE (missing.err.contains ("no such file"));
}

TEST (DataSetCommands, SecondWriterIsRefused)
{
    test::ScopedProjectDir project;
    test::ScopedTempDir scratch;
    makeDataSet (scratch.get(), 1, 960);

    // The test process takes the project lock itself, so the tool finds another live process
    // holding it and must name this test's pid.
    const common::ProjectLock held (project.get());
    ASSERT_TRUE (held.isLocked());

    for (auto command : { "backup", "restore" })
    {
        const auto package = scratch / "p.zip";
        package.replaceWithText ("keep");
        const auto run = runTool (scratch.get(), { "--data-dir", project.get().getFullPathName(), command, package.getFullPathName() });
        EXPECT_EQ (run.status, 1) << command;
        EXPECT_TRUE (run.err.contains ("in use by")) << run.err;
        EXPECT_TRUE (run.err.contains ("process " + juce::String ((int) ::getpid()))) << run.err;
        // The placeholder text is still there, so neither command wrote to the package while
        // refusing.
        EXPECT_EQ (package.loadFileAsString(), "keep");
    }
}

TEST (DataSetCommands, InterruptCancelsABackupCleanly)
{
    test::ScopedProjectDir project;
    test::ScopedTempDir scratch;
    // Each 20-second slot is 1,920,000 frames of 6 bytes, about 11.5 MB. The backup therefore runs
    // long enough to be interrupted after its first megabyte.
    makeDataSet (scratch.get(), 6, 96000 * 20);

    const auto out = scratch.get().getChildFile ("out");
    out.createDirectory();
    // A previous package sits where the backup will write, and a cancelled backup must leave it
    // unchanged.
    const auto package = out.getChildFile ("b.zip");
    package.replaceWithText ("previous");

    const auto pid = startTool (scratch.get(), { "--data-dir", project.get().getFullPathName(), "backup", package.getFullPathName() });
    ASSERT_GT (pid, 0);
    // The package is written beside its work file until it is complete.
    const auto writtenSoFar = [&out, &package]
    {
        // Sums every file in the output folder except the package, which leaves only the work file
        // the backup is filling.
        juce::int64 size = 0;

        for (const auto& f : out.findChildFiles (juce::File::findFiles, false, "*"))
            if (f != package)
                size += f.getSize();

        return size;
    };
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return writtenSoFar() > 1000000; },
                                  180000));
    // The signal is sent once more than 1,000,000 bytes of work file exist, so it arrives in the
    // middle of writing.
    kill (pid, SIGINT);

    const auto run = finishTool (pid, scratch.get());
    // Cancellation exits with 130; the restore test below expects the same status after SIGTERM.
    EXPECT_EQ (run.status, 130) << run.err;
    EXPECT_TRUE (run.err.contains ("cancelled")) << run.err;
    EXPECT_EQ (package.loadFileAsString(), "previous");
    // Only the old package remains in the folder, so the tool removed its work file.
    EXPECT_EQ (out.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}

TEST (DataSetCommands, TerminateCancelsARestoreCleanly)
{
    test::ScopedProjectDir project;
    test::ScopedTempDir scratch;
    makeDataSet (scratch.get(), 6, 96000 * 20);
    const auto data = project.get().getFullPathName();
    const auto package = scratch / "b.zip";
    ASSERT_EQ (runTool (scratch.get(), { "--data-dir", data, "backup", package.getFullPathName() }).status, 0);
    // Renames bank 1, slot A after the backup so the data set differs from the package, and any
    // restored file would change the tree.
    ASSERT_EQ (runTool (scratch.get(), { "--data-dir", data, "rename", "1", "A", "Changed since" }).status, 0);
    const auto before = storedTree (project.get());

    const auto pid = startTool (scratch.get(), { "--data-dir", data, "restore", package.getFullPathName() });
    ASSERT_GT (pid, 0);
    // Sums everything the restore has extracted so far under the project's tmp folder,
    // recursively.
    const auto extractedSoFar = [&project]
    {
        juce::int64 size = 0;

        for (const auto& f : project.get().getChildFile ("tmp").findChildFiles (juce::File::findFiles, true, "*"))
            size += f.getSize();

        return size;
    };
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return extractedSoFar() > 1000000; },
                                  180000));
    kill (pid, SIGTERM);

    const auto run = finishTool (pid, scratch.get());
    EXPECT_EQ (run.status, 130) << run.err;
    EXPECT_TRUE (run.err.contains ("cancelled; nothing was changed")) << run.err;
    // The stored files still match the renamed data set, and no tmp folder remains in the project.
    EXPECT_TRUE (storedTree (project.get()) == before);
    EXPECT_EQ (project.get().findChildFiles (juce::File::findDirectories, false, "tmp*").size(), 0);

    // The lock went with the process.
    const auto next = runTool (scratch.get(), { "--data-dir", data, "show" });
    EXPECT_EQ (next.status, 0) << next.err;
    // show can open the data set after the killed run, and the data set still carries the rename
    // made before the restore.
    EXPECT_TRUE (next.out.contains ("Changed since")) << next.out;
}
