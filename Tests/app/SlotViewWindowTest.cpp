// The slot list and its pads in the real window under a window manager:
// files dropped from outside over XDND onto a pad and onto a row, a pad
// played with its key, a rename, copy and paste, and a row dragged onto
// another. Screenshots go to the build folder's screenshot folder.

#include "AppDriver.h"
#include "EditorLayout.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");

void writeTone (const juce::File& file, double seconds, float step)
{
    const int rate = 44100, frames = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (2, frames);
    for (int n = 0; n < frames; ++n)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, n, 0.4f * std::sin ((float) n * step));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

} // namespace

TEST (SlotViewWindow, DropsPadKeysRenameCopyPasteAndDragInTheRealWindow)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;

    const auto kick = home / "Kick.wav";
    const auto snare = home / "Snare Roll.wav";
    const auto hat = home / "Open Hat.wav";
    writeTone (kick, 1.0, 0.01f);
    writeTone (snare, 2.0, 0.03f);
    writeTone (hat, 0.5, 0.2f);
    {
        const auto result = runTool (home.get(), { "assign", "1", "A", kick.getFullPathName() });
        ASSERT_EQ (result.first, 0) << result.second;
    }

    {
        AppProcess app (home.get(), "en_US.UTF-8");
        const auto main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                                         { return w.width >= 1280 && w.height >= 760; });
        ASSERT_FALSE (main.id.isEmpty());
        ASSERT_TRUE (activateWindow (main));

        const EditorLayout layout (main.width, main.height);
        auto moveTo = [&] (juce::Point<int> p)
        {
            run ({ "xdotool", "mousemove", "--window", main.id, "--sync", juce::String (p.x), juce::String (p.y) });
            juce::Thread::sleep (60);
        };
        auto clickAt = [&] (juce::Point<int> p)
        {
            moveTo (p);
            run ({ "xdotool", "click", "1" });
            juce::Thread::sleep (300);
        };

        // From the file manager: onto the empty pad B and the empty row C;
        // neither asks, both hold audio afterwards.
        dropFiles (main, layout.pads[1], snare);
        dropFiles (main, layout.slotRows[2], hat);
        screenshot ("slot-view-01-dropped");

        // "x" is pad B's key: while it is down the pad lights as it plays.
        const auto padB = screenPoint (main, layout.pads[1]);
        const auto beforeKey = juce::ImageFileFormat::loadFrom (screenshot ("slot-view-02-before-pad-key"));
        run ({ "xdotool", "keydown", "x" });
        juce::Thread::sleep (300);
        const auto afterKey = juce::ImageFileFormat::loadFrom (screenshot ("slot-view-02-pad-played"));
        run ({ "xdotool", "keyup", "x" });
        ASSERT_TRUE (beforeKey.isValid() && afterKey.isValid());
        int changed = 0;
        for (int d = -20; d <= 20; ++d)
            changed += beforeKey.getPixelAt (padB.x + d, padB.y + d) != afterKey.getPixelAt (padB.x + d, padB.y + d) ? 1 : 0;
        EXPECT_GT (changed, 20) << "pad B did not light up while its key was down";

        // Copy slot B and paste it on row D.
        clickAt (layout.slotRows[1]);
        keys ({ "ctrl+c" });
        juce::Thread::sleep (200);
        clickAt (layout.slotRows[3]);
        keys ({ "ctrl+v" });
        juce::Thread::sleep (500);

        // Rename A, then drag it onto row C: the two slots change places.
        clickAt (layout.slotRows[0]);
        keys ({ "F2" });
        keys ({ "ctrl+a" });
        type ("Big Kick");
        keys ({ "Return" });
        juce::Thread::sleep (300);
        moveTo (layout.slotRows[0]);
        run ({ "xdotool", "mousedown", "1" });
        for (int step = 1; step <= 10; ++step)
            moveTo (layout.slotRows[0] + (layout.slotRows[2] - layout.slotRows[0]) * step / 10);
        juce::Thread::sleep (200);
        run ({ "xdotool", "mouseup", "1" });
        juce::Thread::sleep (600);
        screenshot ("slot-view-03-renamed-pasted-swapped");

        app.interrupt();
        EXPECT_EQ (app.waitForExit (30000), 0);
    }

    const auto show = runTool (home.get(), { "show" }).second;
    const auto slots = slotLinesOf (show, 1);
    ASSERT_EQ (slots.size(), 4) << show;
    EXPECT_TRUE (slots[0].startsWith ("A  \"Open Hat\"")) << show;
    EXPECT_TRUE (slots[1].startsWith ("B  \"Snare Roll\"")) << show;
    EXPECT_TRUE (slots[2].startsWith ("C  \"Big Kick\"")) << show;
    EXPECT_TRUE (slots[3].startsWith ("D  \"Snare Roll")) << show;
    EXPECT_TRUE (slots[3].contains ("2.000 s")) << show;
}
