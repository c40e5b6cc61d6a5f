// A musician's whole session in the real window, from an empty data folder:
// files dropped from the file manager onto slots and a pad, a slot copied
// and pasted, two banks swapped, a backup, an export to a USB stick, quitting;
// then a second start that must show everything again, and a stick that
// holds the device's layout. Every step leaves a screenshot in the build
// folder ("journey-NN-...").

#include "AppDriver.h"
#include "EditorLayout.h"
#include "FakeDrive.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");

struct JourneyApp
{
    std::unique_ptr<AppProcess> process;
    WindowInfo main;

    JourneyApp (const juce::File& home, const test::FakeDrive& drive)
        : process (std::make_unique<AppProcess> (home, "en_US.UTF-8", juce::StringArray{ "--system-root", drive.sys.get().getFullPathName() }))
    {
        main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                              { return w.width >= 1280 && w.height >= 760; });
        if (! main.id.isEmpty())
        {
            EXPECT_TRUE (activateWindow (main));
        }
    }

    void moveTo (juce::Point<int> p) const
    {
        run ({ "xdotool", "mousemove", "--window", main.id, "--sync", juce::String (p.x), juce::String (p.y) });
        juce::Thread::sleep (60);
    }

    void clickAt (juce::Point<int> p) const
    {
        moveTo (p);
        run ({ "xdotool", "click", "1" });
        juce::Thread::sleep (300);
    }

    void drag (juce::Point<int> from, juce::Point<int> to) const
    {
        dragMouse (main, from, to);
    }

    /** Quits as a user does, through the window manager's close. */
    int quit() const
    {
        EXPECT_TRUE (activateWindow (main));
        keys ({ "alt+F4" });
        return process->waitForExit (30000);
    }
};
} // namespace

TEST (Journey, AWholeSessionSurvivesARestartAndReachesTheDrive)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;
    test::FakeDrive drive;
    const auto fixtures = test::fixturesDir();
    const auto mp3 = fixtures.getChildFile ("compressed/mp3_cbr128_44k_stereo.mp3");
    const auto flac = fixtures.getChildFile ("system/flac_96k_stereo.flac");
    const auto wav = home / "Clap Loop.wav";
    {
        juce::AudioBuffer<float> buffer (2, 44100);
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, n, (n % 11025) < 800 ? 0.7f * std::sin ((float) n * 0.3f) : 0.0f);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (wav), 44100, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }
    const auto backup = home / "session backup.zip";

    {
        JourneyApp app (home.get(), drive);
        ASSERT_FALSE (app.main.id.isEmpty());
        const EditorLayout layout (app.main.width, app.main.height);
        screenshot ("journey-01-empty");

        // Three files from the file manager: MP3 and FLAC on rows A and B, the WAV on pad C.
        dropFiles (app.main, layout.slotRows[0], mp3);
        dropFiles (app.main, layout.slotRows[1], flac);
        dropFiles (app.main, layout.pads[2], wav);
        screenshot ("journey-02-three-files-dropped");

        // Trim slot A: its start marker dragged a quarter into the waveform,
        // its end marker dragged back from the end.
        app.clickAt (layout.slotRows[0]);
        juce::Thread::sleep (500);
        const auto strip = layout.waveform;
        app.drag ({ strip.getX() + 2, strip.getY() + 10 }, { strip.getX() + strip.getWidth() / 4, strip.getY() + 10 });
        app.drag ({ strip.getRight() - 3, strip.getY() + 10 }, { strip.getX() + strip.getWidth() * 3 / 4, strip.getY() + 10 });
        screenshot ("journey-03-trimmed");

        // Slot C: a BPM typed in, then loop playback on.
        app.clickAt (layout.slotRows[2]);
        juce::Thread::sleep (300);
        app.clickAt (layout.bpm);
        keys ({ "ctrl+a" });
        type ("96");
        keys ({ "Return" });
        juce::Thread::sleep (300);
        app.clickAt (layout.loop);
        juce::Thread::sleep (300);
        screenshot ("journey-04-bpm-and-loop");

        // Copy slot A and paste it on the empty row D.
        app.clickAt (layout.slotRows[0]);
        keys ({ "ctrl+c" });
        app.clickAt (layout.slotRows[3]);
        keys ({ "ctrl+v" });
        juce::Thread::sleep (800);
        screenshot ("journey-05-copied-and-pasted");

        // Save bank 1 into the collection: dragged over the closed drawer's
        // strip, which opens, and dropped into the collection.
        app.moveTo (layout.bankRows[0]);
        run ({ "xdotool", "mousedown", "1" });
        for (int step = 1; step <= 12; ++step)
            app.moveTo (layout.bankRows[0] + (layout.collectionStrip - layout.bankRows[0]) * step / 12);
        juce::Thread::sleep (900);
        for (int step = 1; step <= 6; ++step)
            app.moveTo (layout.collectionStrip + (layout.collectionDrop - layout.collectionStrip) * step / 6);
        juce::Thread::sleep (200);
        run ({ "xdotool", "mouseup", "1" });

        // An unnamed bank is saved under a name the user confirms.
        ASSERT_FALSE (waitForWindow ("Save As", 10000).id.isEmpty()) << "no name asked for the unnamed bank";
        juce::Thread::sleep (300);
        screenshot ("journey-06-collection-name");
        keys ({ "Return" });
        EXPECT_TRUE (waitForNoWindow ("Save As", 5000));
        juce::Thread::sleep (500);
        screenshot ("journey-06-bank-saved-in-collection");

        // Swap bank 1 with bank 3 by dragging its row.
        app.drag (layout.bankRows[0], layout.bankRows[2]);
        screenshot ("journey-07-banks-swapped");

        // Back up the whole data set.
        openFileMenuItem (app.main, backupItem);
        chooseFile ("Save As", backup);
        ASSERT_FALSE (waitForWindow ("Backup", 60000, isCompletionAlert).id.isEmpty()) << "no backup completion";
        screenshot ("journey-08-backup-done");
        keys ({ "Return" });
        EXPECT_TRUE (waitForNoWindow ("Backup", 5000));

        // Export to the stick: the drive dialog, then the work, then the notice.
        app.clickAt (layout.exportButton);
        ASSERT_FALSE (waitForWindow ("Export", 10000).id.isEmpty()) << "no drive selection";
        juce::Thread::sleep (300);
        screenshot ("journey-09-export-drive");
        keys ({ "Return" });
        ASSERT_FALSE (waitForWindow ("Export", 60000, isCompletionAlert).id.isEmpty()) << "no export completion";
        screenshot ("journey-10-export-done");
        keys ({ "Return" });
        EXPECT_TRUE (waitForNoWindow ("Export", 5000));

        EXPECT_EQ (app.quit(), 0);
    }

    // Bank 3 now holds the session, and so does the stick's folder 03.
    const auto checkSession = [&] (const juce::String& show)
    {
        const auto slots = slotLinesOf (show, 3);
        ASSERT_EQ (slots.size(), 4) << show;
        EXPECT_TRUE (slots[0].startsWith ("A  \"mp3_cbr128_44k_stereo\"")) << show;
        EXPECT_FALSE (slots[0].contains ("2.064 s")) << "slot A was not trimmed: " << show;
        EXPECT_TRUE (slots[1].startsWith ("B  \"flac_96k_stereo\"")) << show;
        EXPECT_TRUE (slots[2].startsWith ("C  \"Clap Loop\"")) << show;
        EXPECT_TRUE (slots[2].contains ("  loop  ")) << show;
        EXPECT_TRUE (slots[2].contains ("BPM 96.00")) << show;
        // The copy carries the trim.
        EXPECT_TRUE (slots[3].startsWith ("D  \"mp3_cbr128_44k_stereo")) << show;
        EXPECT_EQ (slots[3].fromFirstOccurrenceOf ("\"  ", false, false).upToFirstOccurrenceOf (" s", false, false),
                   slots[0].fromFirstOccurrenceOf ("\"  ", false, false).upToFirstOccurrenceOf (" s", false, false))
            << show;
        EXPECT_EQ (slotLinesOf (show, 1).joinIntoString ("|"), "A  (empty)|B  (empty)|C  (empty)|D  (empty)") << show;
    };

    {
        JourneyApp app (home.get(), drive);
        ASSERT_FALSE (app.main.id.isEmpty());
        const EditorLayout layout (app.main.width, app.main.height);
        app.clickAt (layout.bankRows[2]);
        screenshot ("journey-11-after-restart");
        EXPECT_EQ (app.quit(), 0);
    }

    const auto show = runTool (home.get(), { "show" }).second;
    checkSession (show);
    EXPECT_TRUE (show.contains ("Collection: 1 of 100")) << show;
    EXPECT_TRUE (show.contains ("\"Untitled BANK\"")) << show;
    EXPECT_TRUE (backup.existsAsFile());

    const auto deviceBank = drive.deviceFolder().getChildFile ("03");
    juce::StringArray onStick;
    for (const auto& f : deviceBank.findChildFiles (juce::File::findFiles, false, "*.wav"))
        onStick.add (f.getFileName());
    onStick.sort (true);
    EXPECT_EQ (onStick.size(), 4) << onStick.joinIntoString (", ");
    EXPECT_TRUE (drive.deviceFolder().getChildFile ("ZENTO-8SETTINGS.json").existsAsFile());

    // Every WAV on the stick is the device's format: 96 kHz, 24 bits, stereo.
    juce::WavAudioFormat format;
    for (const auto& f : deviceBank.findChildFiles (juce::File::findFiles, false, "*.wav"))
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (f), true));
        ASSERT_NE (reader, nullptr) << f.getFullPathName();
        EXPECT_EQ (reader->sampleRate, 96000.0) << f.getFileName();
        EXPECT_EQ (reader->bitsPerSample, 24u) << f.getFileName();
        EXPECT_EQ (reader->numChannels, 2u) << f.getFileName();
    }
}
