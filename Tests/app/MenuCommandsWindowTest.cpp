// The File menu's long commands in the real window: backup, restore, a
// cancelled backup, closing the window during a backup, and an export without
// a drive. Screenshots go to the build folder's screenshot folder.

#include "AppDriver.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");

/** A data set with a few long noisy samples, so that packing it takes a
    while; slot 1 A is named "Original". */
void seedDataSet (const juce::File& home)
{
    const auto sources = home.getChildFile ("sources");
    sources.createDirectory();
    juce::Random random (42);

    for (int i = 0; i < 4; ++i)
    {
        const auto file = sources.getChildFile ("noise" + juce::String (i) + ".wav");
        const int rate = 48000, frames = rate * 20;
        juce::AudioBuffer<float> buffer (2, frames);
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < frames; ++n)
                buffer.setSample (ch, n, random.nextFloat() * 1.6f - 0.8f);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        writer.reset();

        const auto result = runTool (home, { "assign", "1", juce::String::charToString ((juce::juce_wchar) ('A' + i)), file.getFullPathName() });
        ASSERT_EQ (result.first, 0) << result.second;
    }

    const auto renamed = runTool (home, { "rename", "1", "A", "Original" });
    ASSERT_EQ (renamed.first, 0) << renamed.second;
}

struct RunningApp
{
    std::unique_ptr<AppProcess> process;
    WindowInfo main;

    bool start (const juce::File& home)
    {
        process = std::make_unique<AppProcess> (home, "en_US.UTF-8");
        main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                              { return w.width >= 1280 && w.height >= 760; });
        if (main.id.isEmpty())
            return false;

        return activateWindow (main);
    }

    void clickAt (int x, int y) const { hoverClick (main, x, y); }
    void fileMenu (int itemY, const juce::String& shotName = {}) const { openFileMenuItem (main, itemY, shotName); }
    static void chooseFile (const juce::String& chooserTitle, const juce::File& file) { test::app::chooseFile (chooserTitle, file); }

    int quit()
    {
        process->interrupt();
        return process->waitForExit (30000);
    }
};

juce::String slotNames (const juce::File& home)
{
    return runTool (home, { "show" }).second;
}
} // namespace

TEST (MenuCommandsWindow, BackupFromTheFileMenuThenRestoreIt)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";

    test::ScopedTempDir home;
    seedDataSet (home.get());
    const auto zip = home.get().getChildFile ("round trip.zip");

    {
        RunningApp app;
        ASSERT_TRUE (app.start (home.get()));
        screenshot ("01-main-window");

        app.fileMenu (backupItem, "02-file-menu");
        RunningApp::chooseFile ("Save As", zip);

        // The progress window comes first, then the completion message under the same title.
        ASSERT_FALSE (waitForWindow ("Backup", 10000, isProgressWindow).id.isEmpty()) << "no progress window";
        screenshot ("03-backup-progress");

        ASSERT_FALSE (waitForWindow ("Backup", 60000, isCompletionAlert).id.isEmpty()) << "no completion message";
        EXPECT_TRUE (zip.existsAsFile());
        screenshot ("04-backup-completed");
        keys ({ "Return" });
        EXPECT_TRUE (waitForNoWindow ("Backup", 5000));

        juce::ZipFile package (zip);
        EXPECT_NE (package.getIndexOfFileName ("model/model.json"), -1);
        EXPECT_EQ (app.quit(), 0);
    }

    // Change the data set behind the application's back, then restore.
    ASSERT_EQ (runTool (home.get(), { "rename", "1", "A", "Changed" }).first, 0);
    ASSERT_TRUE (slotNames (home.get()).contains ("Changed"));

    {
        RunningApp app;
        ASSERT_TRUE (app.start (home.get()));
        app.fileMenu (restoreItem);
        RunningApp::chooseFile ("Open", zip);

        // The confirmation, the progress window and the completion message share the title.
        ASSERT_FALSE (waitForWindow ("Restore", 10000).id.isEmpty()) << "no restore confirmation";
        juce::Thread::sleep (300);
        screenshot ("05-restore-confirmation");
        keys ({ "Return" }); // Yes

        // Unpacking is quick: the progress window may be gone before it is seen.
        if (! waitForWindow ("Restore", 5000, isProgressWindow).id.isEmpty())
            screenshot ("06-restore-progress");

        ASSERT_FALSE (waitForWindow ("Restore", 60000, isCompletionAlert).id.isEmpty()) << "no completion message";
        screenshot ("07-restore-completed");
        keys ({ "Return" });
        EXPECT_TRUE (waitForNoWindow ("Restore", 5000));
        EXPECT_EQ (app.quit(), 0);
    }

    const auto names = slotNames (home.get());
    EXPECT_TRUE (names.contains ("Original")) << names;
    EXPECT_FALSE (names.contains ("Changed")) << names;
}

TEST (MenuCommandsWindow, CancelledAndInterruptedBackupsLeaveNothingBehind)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";

    test::ScopedTempDir home;
    seedDataSet (home.get());
    const auto out = home.get().getChildFile ("out");
    out.createDirectory();

    RunningApp app;
    ASSERT_TRUE (app.start (home.get()));

    // Cancel: the button is the window's only one, so Return presses it.
    app.fileMenu (backupItem);
    RunningApp::chooseFile ("Save As", out.getChildFile ("cancelled.zip"));
    ASSERT_FALSE (waitForWindow ("Backup", 10000, isProgressWindow).id.isEmpty());
    keys ({ "Return" });
    screenshot ("08-backup-canceling");
    EXPECT_TRUE (waitForNoWindow ("Backup", 20000));
    juce::Thread::sleep (1500);
    EXPECT_TRUE (visibleWindowsNamed ("Backup").isEmpty()) << "no completion message after a cancel";
    screenshot ("09-after-cancel");
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing half-written";

    // Export of banks longer than the device plays: refused with the banks
    // named before any drive is asked for.
    app.fileMenu (exportItem);
    EXPECT_TRUE (waitForWindow ("Export", 2000).id.isEmpty());
    screenshot ("10-export-over-limit");

    // Quitting during a backup cancels it and releases the data folder.
    app.fileMenu (backupItem);
    RunningApp::chooseFile ("Save As", out.getChildFile ("interrupted.zip"));
    ASSERT_FALSE (waitForWindow ("Backup", 10000, isProgressWindow).id.isEmpty());
    EXPECT_EQ (app.quit(), 0);
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing half-written";
    const auto after = runTool (home.get(), { "rename", "1", "B", "Unlocked" });
    EXPECT_EQ (after.first, 0) << "the data folder's lock was released: " << after.second;
}
