// Filling kits in the real window: ten WAVs dropped from a file manager onto
// pad A fill A to D and one message names the six left over; a folder of four
// fills the next bank; the sample page finds a file by name; without a drive
// the export dialog says how to get one and offers a folder. Screenshots in the
// build folder ("kit-NN-...").

#include "AppDriver.h"
#include "EditorLayout.h"
#include "FakeDrive.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
// Writes a half-second stereo 16-bit WAV (22050 frames at 44100 Hz) whose sine fades linearly to
// silence; the frequency is the phase step per sample, so each caller's value gives a distinct
// file. The parent folder is created first because callers pass nested paths under Music.
void writeWav (const juce::File& file, float frequency)
{
    file.getParentDirectory().createDirectory();
    juce::AudioBuffer<float> buffer (2, 22050);
    for (int n = 0; n < buffer.getNumSamples(); ++n)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, n, 0.5f * std::sin ((float) n * frequency) * (1.0f - (float) n / 22050.0f));
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 44100, 2, 16, {}, 0));
    // An ASSERT inside a void helper returns only from this helper, so the test itself carries on
    // after a failed writer.
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

/** Drops several files at once, as a file manager's multi-selection. */
void dropAll (const WindowInfo& window, juce::Point<int> at, const juce::Array<juce::File>& files)
{
    // The drop binary takes screen coordinates followed by every path, so one process performs a
    // single multi-file drag, as a file manager's selection would.
    const auto screen = screenPoint (window, at);
    juce::StringArray command{ ZENTO_XDND_DROP_BINARY, juce::String (screen.x), juce::String (screen.y) };
    for (const auto& f : files)
        command.add (f.getFullPathName());

    juce::ChildProcess drop;
    ASSERT_TRUE (drop.start (command));
    // On a timeout the process is killed before FAIL, which in turn returns only from this helper.
    if (! drop.waitForProcessToFinish (15000))
    {
        drop.kill();
        FAIL() << "the drop did not finish";
    }
    // The output is read before the exit code so that a failed drop shows what the tool printed.
    const auto output = drop.readAllProcessOutput();
    ASSERT_EQ (drop.getExitCode(), 0u) << output;
}

// The --sync move makes xdotool wait until the pointer has arrived before the click; the pauses
// give the window time to react.
void clickAt (const WindowInfo& window, juce::Point<int> p)
{
    run ({ "xdotool", "mousemove", "--window", window.id, "--sync", juce::String (p.x), juce::String (p.y) });
    juce::Thread::sleep (60);
    run ({ "xdotool", "click", "1" });
    juce::Thread::sleep (300);
}
} // namespace

TEST (KitDrop, TenFilesFillABankAndTheRestAreNamedAFolderFillsTheNext)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;
    test::FakeDrive drive;
    // Unplugged so that the export later finds no device and shows the dialog checked near the
    // end.
    drive.unplug();

    juce::Array<juce::File> ten;
    // The files are made from Kick 10 down to Kick 1, and the check below expects Kick 1 to Kick 4
    // on A to D. That holds only if the drop is ordered by number rather than as given or as plain
    // text, where Kick 10 would sort second.
    for (int i = 10; i >= 1; --i)
    {
        ten.add (home / ("Music/Kit Ten/Kick " + juce::String (i) + ".wav"));
        writeWav (ten.getLast(), 0.01f * (float) i);
    }
    // Created out of alphabetical order; bank 2 is later expected as Clap, Hat, Ride, Snare.
    for (const auto* name : { "Ride.wav", "Clap.wav", "Snare.wav", "Hat.wav" })
        writeWav ((home / "Music/Kit Four").getChildFile (name), 0.2f);

    {
        // The fake drive's system folder is passed as the root the app looks in for drives.
        AppProcess process (home.get(), "en_US.UTF-8", { "--system-root", drive.sys.get().getFullPathName() });
        const auto main = waitForWindow ("ZENTO-8 Sample Manager", 30000, [] (const WindowInfo& w)
                                         { return w.width >= 1280 && w.height >= 760; });
        ASSERT_FALSE (main.id.isEmpty());
        EXPECT_TRUE (activateWindow (main));
        // Every click and drop point below is derived from the window's real size.
        const EditorLayout layout (main.width, main.height);

        dropAll (main, layout.pads[0], ten);
        juce::Thread::sleep (3000); // conversions, then the message
        screenshot ("kit-01-ten-dropped-on-pad-a");

        // Bank 2 is selected first so that the folder's four files land there and not in bank 1.
        clickAt (main, layout.bankRows[1]);
        dropAll (main, layout.pads[0], { home / "Music/Kit Four" });
        juce::Thread::sleep (2500);
        screenshot ("kit-02-folder-fills-bank-2");

        clickAt (main, layout.searchField);
        type ("kick 1");
        juce::Thread::sleep (1500);
        screenshot ("kit-03-search");
        keys ({ "Escape" });
        juce::Thread::sleep (500);
        screenshot ("kit-04-places");

        clickAt (main, layout.bankRows[2]); // the keyboard leaves the search field
        clickAt (main, layout.exportButton);
        const auto exportAlert = waitForWindow ("Export", 10000);
        ASSERT_FALSE (exportAlert.id.isEmpty()) << "no export dialog";
        EXPECT_TRUE (activateWindow (exportAlert));
        juce::Thread::sleep (300);
        screenshot ("kit-05-export-without-drive");
        keys ({ "Return" });
        EXPECT_TRUE (waitForNoWindow ("Export", 5000));

        EXPECT_TRUE (activateWindow (main));
        keys ({ "alt+F4" });
        EXPECT_EQ (process.waitForExit (30000), 0);
    }

    // The saved data is read after the app has quit; the second element of the result is the
    // tool's text output.
    const auto show = runTool (home.get(), { "show" }).second;
    const auto bank1 = slotLinesOf (show, 1);
    ASSERT_EQ (bank1.size(), 4) << show;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (bank1[i].startsWith (juce::String::charToString ((juce::juce_wchar) ('A' + i)) + "  \"Kick " + juce::String (i + 1) + "\"")) << show;

    const auto bank2 = slotLinesOf (show, 2);
    ASSERT_EQ (bank2.size(), 4) << show;
    const char* names[] = { "Clap", "Hat", "Ride", "Snare" };
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (bank2[i].contains (juce::String ("\"") + names[i] + "\"")) << show;
}
