// The bank list in the real window under a window manager, driven with
// xdotool: a rename typed in the row, a bank dragged with its star, and the
// EXPORT button. Screenshots go to the build folder's screenshot folder.

#include "AppDriver.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");

// Where the bank rows lie in the main window's client area: the menu bar,
// the editor's margin and the table's place in the view.
constexpr int menuBarHeight = 24;
constexpr int tableLeft = 10 + 10;
constexpr int firstRowCentre = menuBarHeight + 10 + 35 + 14;
constexpr int rowHeight = 28;

int rowY (int row) { return firstRowCentre + row * rowHeight; }

void writeTone (const juce::File& file, double seconds)
{
    const int rate = 48000, frames = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (2, frames);
    for (int n = 0; n < frames; ++n)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, n, 0.4f * std::sin ((float) n * 0.03f));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

juce::String bankLine (const juce::String& show, int bank)
{
    for (const auto& line : juce::StringArray::fromLines (show))
        if (line.startsWith ("Bank " + juce::String (bank).paddedLeft ('0', 2)))
            return line;
    return {};
}
} // namespace

TEST (BankViewWindow, RenameDragAndExportInTheRealWindow)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;

    // Bank 1 with 6 s of audio, the favourite; bank 3 over the budget.
    const auto tone = home / "tone.wav";
    writeTone (tone, 6.0);
    const auto longTone = home / "long.wav";
    writeTone (longTone, 9.0);
    for (const auto& args : { juce::StringArray{ "assign", "1", "A", tone.getFullPathName() },
                              juce::StringArray{ "assign", "3", "A", longTone.getFullPathName() },
                              juce::StringArray{ "assign", "3", "B", longTone.getFullPathName() },
                              juce::StringArray{ "favorite", "1" } })
    {
        const auto result = runTool (home.get(), args);
        ASSERT_EQ (result.first, 0) << result.second;
    }

    {
        AppProcess app (home.get(), "en_US.UTF-8");
        const auto main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                                         { return w.width >= 1280 && w.height >= 760; });
        ASSERT_FALSE (main.id.isEmpty());
        ASSERT_TRUE (activateWindow (main));
        screenshot ("bank-view-01-window");

        auto moveTo = [&] (int x, int y)
        {
            run ({ "xdotool", "mousemove", "--window", main.id, "--sync", juce::String (x), juce::String (y) });
            juce::Thread::sleep (60);
        };

        // Rename bank 1: select it, F2, type, Return.
        moveTo (tableLeft + 130, rowY (0));
        run ({ "xdotool", "click", "1" });
        juce::Thread::sleep (300);
        keys ({ "F2" });
        keys ({ "ctrl+a" });
        type ("Live Set");
        keys ({ "Return" });
        juce::Thread::sleep (300);
        screenshot ("bank-view-02-renamed");

        // Drag bank 1 onto row 5: the star goes with it.
        moveTo (tableLeft + 130, rowY (0));
        run ({ "xdotool", "mousedown", "1" });
        for (int step = 1; step <= 12; ++step)
            moveTo (tableLeft + 130, rowY (0) + (rowY (4) - rowY (0)) * step / 12);
        juce::Thread::sleep (200);
        screenshot ("bank-view-03-dragging");
        run ({ "xdotool", "mouseup", "1" });
        juce::Thread::sleep (600);
        screenshot ("bank-view-04-dropped");

        // EXPORT with bank 3 over the budget: the message naming it comes
        // first, and no drive is asked for.
        moveTo (10 + 207, menuBarHeight + 10 + 297 + 20);
        run ({ "xdotool", "click", "1" });
        const auto exportDialog = waitForWindow ("Export", 2000);
        EXPECT_TRUE (exportDialog.id.isEmpty());
        screenshot ("bank-view-05-export-refused");
        if (! exportDialog.id.isEmpty())
            keys ({ "Escape" });
        juce::Thread::sleep (300);

        app.interrupt();
        EXPECT_EQ (app.waitForExit (30000), 0);
    }

    const auto show = runTool (home.get(), { "show" }).second;
    EXPECT_TRUE (bankLine (show, 5).contains ("\"Live Set\"")) << show;
    EXPECT_TRUE (bankLine (show, 5).contains ("6.000 s")) << show;
    EXPECT_TRUE (bankLine (show, 5).contains ("favourite")) << show;
    EXPECT_TRUE (bankLine (show, 1).contains ("\"\"")) << show;
    EXPECT_FALSE (bankLine (show, 1).contains ("favourite")) << show;
}
