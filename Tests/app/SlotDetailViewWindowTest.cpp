// The slot detail editor in the real window under a window manager, driven
// with xdotool: a slot selected in the slot list, the BPM guide clicked
// through, a start time typed, loop switched on and the gain stepped, then
// checked in the data set; the same editor in German. Screenshots go to the
// build folder's screenshot folder.

#include "AppDriver.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");

// Where things lie in the main window's client area: the menu bar, the
// editor's margin and the three equal columns of the upper row.
constexpr int menuBarHeight = 24;
constexpr int top = menuBarHeight + 10;

struct Layout
{
    explicit Layout (int windowWidth)
    {
        const auto column = (windowWidth - 40) / 3;
        slotList = 10 + column + 10;
        detail = 10 + 2 * (column + 10);
        const auto iw = column - 20;
        const auto k = juce::jmin (iw, 393);
        m = (iw - k) / 2 + 10;
        hintX = detail + m + k - 8;
        const auto playRight = m + 110, bpmX = m + k - 163;
        gainX = detail + playRight + (bpmX - playRight - 70) / 2;
    }

    int slotList = 0, detail = 0, m = 0, hintX = 0, gainX = 0;

    juce::Point<int> slotRow (int row) const { return { slotList + 150, top + 57 + row * 34 + 17 }; }
    juce::Point<int> startField() const { return { detail + 25 + 57, top + 150 + 12 }; }
    juce::Point<int> hint() const { return { hintX, top + 302 }; }
    juce::Point<int> loop() const { return { detail + m + 87, top + 299 }; }
    juce::Point<int> gainUp() const { return { gainX + 54, top + 303 }; }
    juce::Point<int> bankList() const { return { 120, top + 200 }; }
};

// Half-second bursts, so the waveform shows the beat.
juce::File writeBeats (const juce::File& file, double seconds)
{
    return test::writeStereoWav (file, seconds, 48000.0, [] (int n)
                                 { return (n % 24000) < 6000 ? 0.7f * std::sin ((float) n * 0.02f) : 0.0f; });
}

juce::String slotLine (const juce::String& show, juce::juce_wchar letter)
{
    for (const auto& line : juce::StringArray::fromLines (show))
        if (line.startsWith (juce::String ("  ") + letter + "  "))
            return line;
    return {};
}

float brightness (const juce::File& png, juce::Point<int> at)
{
    const auto image = juce::ImageFileFormat::loadFrom (png);
    return image.isValid() ? image.getPixelAt (at.x, at.y).getBrightness() : -1.0f;
}

struct RunningEditor
{
    RunningEditor (const juce::File& home, const juce::String& lang)
        : app (home, lang)
    {
        window = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                                { return w.width >= 1280 && w.height >= 760; });
        if (! window.id.isEmpty())
        {
            run ({ "xdotool", "windowactivate", "--sync", window.id });
            juce::Thread::sleep (800);
        }
    }

    void clickAt (juce::Point<int> p)
    {
        run ({ "xdotool", "mousemove", "--window", window.id, "--sync", juce::String (p.x), juce::String (p.y) });
        juce::Thread::sleep (60);
        run ({ "xdotool", "click", "1" });
        juce::Thread::sleep (400);
    }

    /** A point of the client area on the screen, as the screenshots see it. */
    juce::Point<int> onScreen (juce::Point<int> p) const { return { window.x + p.x, window.y + p.y }; }

    AppProcess app;
    WindowInfo window;
};
} // namespace

TEST (SlotDetailViewWindow, SelectGuideTypeLoopAndGainInTheRealWindow)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;

    const auto beats = writeBeats (home / "beats.wav", 4.0);
    for (const auto& args : { juce::StringArray{ "assign", "1", "C", beats.getFullPathName() },
                              juce::StringArray{ "bpm", "1", "C", "120" } })
    {
        const auto result = runTool (home.get(), args);
        ASSERT_EQ (result.first, 0) << result.second;
    }

    {
        RunningEditor editor (home.get(), "en_US.UTF-8");
        ASSERT_FALSE (editor.window.id.isEmpty());
        const Layout layout (editor.window.width);

        editor.clickAt (layout.slotRow (2));
        const auto selected = screenshot ("slot-detail-01-selected");

        // The guide dims the editor around each step; four clicks end it.
        editor.clickAt (layout.hint());
        const auto guide = screenshot ("slot-detail-02-guide-step1");
        EXPECT_LT (brightness (guide, editor.onScreen (layout.bankList())), brightness (selected, editor.onScreen (layout.bankList())));

        for (int step = 0; step < 4; ++step)
        {
            editor.clickAt (layout.bankList());
            if (step == 0)
                screenshot ("slot-detail-03-guide-step2");
        }

        const auto after = screenshot ("slot-detail-04-guide-done");
        EXPECT_NEAR (brightness (after, editor.onScreen (layout.bankList())), brightness (selected, editor.onScreen (layout.bankList())), 0.01f);

        // Start typed as minutes and seconds; loop on; gain one step up.
        editor.clickAt (layout.startField());
        keys ({ "ctrl+a" });
        type ("0:01.5");
        keys ({ "Return" });
        editor.clickAt (layout.loop());
        editor.clickAt (layout.gainUp());
        juce::Thread::sleep (300);
        screenshot ("slot-detail-05-edited");

        editor.app.interrupt();
        EXPECT_EQ (editor.app.waitForExit (30000), 0);
    }

    const auto line = slotLine (runTool (home.get(), { "show" }).second, 'C');
    EXPECT_TRUE (line.contains ("2.500 s")) << line;
    EXPECT_TRUE (line.contains ("  loop  ")) << line;
    EXPECT_TRUE (line.contains ("gain 0.1 dB")) << line;
    EXPECT_TRUE (line.contains ("BPM 120.00")) << line;

    // A new user whose system speaks German gets the editor in German.
    test::ScopedTempDir germanHome;
    ASSERT_EQ (runTool (germanHome.get(), { "assign", "1", "C", beats.getFullPathName() }).first, 0);

    {
        RunningEditor editor (germanHome.get(), "de_DE.UTF-8");
        ASSERT_FALSE (editor.window.id.isEmpty());
        const Layout layout (editor.window.width);
        editor.clickAt (layout.slotRow (2));
        editor.clickAt (layout.hint());
        screenshot ("slot-detail-06-german-guide");
        editor.app.interrupt();
        EXPECT_EQ (editor.app.waitForExit (30000), 0);
    }
}
