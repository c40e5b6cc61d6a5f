// What a first-time user does in the real window under a window manager: a
// file saved into the music folder while the application runs shows up in
// the sample tree and can be dragged onto a slot; Space in the slot list
// plays and stops the selected slot; one click on an empty bank name starts
// editing it. Screenshots go to the build folder's screenshot folder.

#include "AppDriver.h"
#include "EditorLayout.h"
#include "padkit/browse/SamplePage.h"
#include "padkit/browse/UserSamplePage.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");

void writeTone (const juce::File& file, double seconds)
{
    const int rate = 44100, frames = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (2, frames);
    for (int n = 0; n < frames; ++n)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, n, 0.3f * std::sin ((float) n * 0.02f));

    file.getParentDirectory().createDirectory();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

/** Where the user page's tree shows its first row, in the window's client area. */
struct SampleTreeLayout
{
    juce::Point<int> firstRow;
    int rowHeight = 22;
    bool userPageShown = false;

    SampleTreeLayout (int width, int height)
    {
        test::ScopedProjectDir project;
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");
        {
            MainComponent main;
            main.setSize (width, height);
            auto& samplePage = main.getEditor().getBrowseView()->getSamplePage();
            userPageShown = ! samplePage.getToggle().getToggleState();
            auto& tree = samplePage.getUserPage().getTree();
            const auto area = main.getLocalArea (&tree, tree.getLocalBounds());
            firstRow = { area.getX() + 90, area.getY() + rowHeight / 2 };
        }
        common::AppSettingsSingleton::deleteInstance();
    }

    juce::Point<int> row (int index) const { return firstRow.translated (0, rowHeight * index); }
};

/** True when a pixel on the top of the pad's inner ring is (near) white: the
    pad lights while the player plays its slot. */
bool padLit (const juce::Image& screen, juce::Point<int> padCentre)
{
    for (int dy = -34; dy <= -27; ++dy)
    {
        const auto c = screen.getPixelAt (padCentre.x, padCentre.y + dy);
        if (c.getRed() > 0xf0 && c.getGreen() > 0xf0 && c.getBlue() > 0xf0)
            return true;
    }
    return false;
}
} // namespace

TEST (FirstUseInteractionWindow, NewFilesAppearSpacePlaysTheSlotAndOneClickNamesAnEmptyBank)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;
    const auto music = home / "Music";
    writeTone (music.getChildFile ("A Kick.wav"), 0.5);
    const auto tone = home / "Long Tone.wav";
    writeTone (tone, 6.0);
    {
        const auto result = runTool (home.get(), { "assign", "1", "A", tone.getFullPathName() });
        ASSERT_EQ (result.first, 0) << result.second;
    }

    {
        AppProcess app (home.get(), "en_US.UTF-8");
        const auto main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                                         { return w.width >= 1024 && w.height >= 600; });
        ASSERT_FALSE (main.id.isEmpty());
        run ({ "xdotool", "windowactivate", "--sync", main.id });
        juce::Thread::sleep (800);

        const EditorLayout layout (main.width, main.height);
        const SampleTreeLayout trees (main.width, main.height);
        ASSERT_TRUE (trees.userPageShown) << "the user page is the first one shown";
        auto moveTo = [&] (juce::Point<int> p)
        {
            run ({ "xdotool", "mousemove", "--window", main.id, "--sync", juce::String (p.x), juce::String (p.y) });
            juce::Thread::sleep (60);
        };
        auto clickAt = [&] (juce::Point<int> p, int clicks = 1)
        {
            moveTo (p);
            run ({ "xdotool", "click", "--repeat", juce::String (clicks), "--delay", "80", "1" });
            juce::Thread::sleep (400);
        };

        // Open the music folder (below the pinned folders, which hold none,
        // and Home), then save a file into it: its row comes below the one
        // that was there, with no refresh asked for.
        clickAt (trees.row (2), 2);
        writeTone (music.getChildFile ("B Fresh.wav"), 0.25);
        juce::Thread::sleep (1500);
        screenshot ("first-use-01-new-file-in-tree");

        // Drag the new row onto slot B.
        moveTo (trees.row (4));
        run ({ "xdotool", "mousedown", "1" });
        for (int step = 1; step <= 12; ++step)
            moveTo (trees.row (4) + (layout.slotRows[1] - trees.row (4)) * step / 12);
        juce::Thread::sleep (300);
        run ({ "xdotool", "mouseup", "1" });
        juce::Thread::sleep (1500);

        // Space on the selected slot A plays it, Space again stops it.
        clickAt (layout.slotRows[0]);
        const auto padA = screenPoint (main, layout.pads[0]);
        moveTo (layout.slotRows[0]);
        EXPECT_FALSE (padLit (juce::ImageFileFormat::loadFrom (screenshot ("first-use-02-before-space")), padA));
        keys ({ "space" });
        juce::Thread::sleep (500);
        EXPECT_TRUE (padLit (juce::ImageFileFormat::loadFrom (screenshot ("first-use-03-space-plays")), padA)) << "the audition key starts the player";
        keys ({ "space" });
        juce::Thread::sleep (500);
        EXPECT_FALSE (padLit (juce::ImageFileFormat::loadFrom (screenshot ("first-use-04-space-stops")), padA));

        // One click on the invitation of empty bank 3 opens its editor;
        // what is typed goes there, spaces at the ends go.
        clickAt (layout.bankRows[2]);
        screenshot ("first-use-05-bank-name-editor");
        type ("  Encore ");
        keys ({ "Return" });
        juce::Thread::sleep (500);
        screenshot ("first-use-06-bank-named");

        app.interrupt();
        EXPECT_EQ (app.waitForExit (30000), 0);
    }

    const auto show = runTool (home.get(), { "show" }).second;
    const auto slots = slotLinesOf (show, 1);
    ASSERT_EQ (slots.size(), 4) << show;
    EXPECT_TRUE (slots[1].startsWith ("B  \"B Fresh\"")) << show;
    EXPECT_TRUE (show.contains ("Bank 03  \"Encore\"")) << show;
}

TEST (FirstUseInteractionWindow, FitsASmallDesktopAndReopensWhereAndAsLargeAsItWasLeft)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;
    WindowInfo left;
    const auto isMain = [] (const WindowInfo& w)
    { return w.width >= 1000 && w.height >= 580; };
    const auto geometryOf = [] (const juce::String& id)
    {
        for (const auto& w : visibleWindowsNamed (mainTitle))
            if (w.id == id)
                return w;
        return WindowInfo{};
    };
    // The window manager and then the application (its size limits) answer a
    // resize each in their own time: wait for the expected geometry, then
    // check the window as it is.
    const auto settle = [&] (const juce::String& id, const std::function<bool (const WindowInfo&)>& expected)
    {
        waitForWindow (mainTitle, 10000, [&] (const WindowInfo& w)
                       { return w.id == id && expected (w); });
        return geometryOf (id);
    };

    {
        AppProcess app (home.get(), "en_US.UTF-8");
        const auto main = waitForWindow (mainTitle, 30000, isMain);
        ASSERT_FALSE (main.id.isEmpty());
        // A resize sent before the window manager has taken the window on is
        // lost; the user resizes a window that is on the screen.
        ASSERT_TRUE (activateWindow (main));

        // Smaller than a 1280 x 720 desktop leaves for it; the window manager
        // holds it at the minimum, and the editor scrolls inside.
        run ({ "xdotool", "windowsize", "--sync", main.id, "900", "500" });
        const auto smallest = settle (main.id, [] (const WindowInfo& w)
                                      { return w.width > 1000 && w.width <= 1024 && w.height > 560 && w.height <= 600; });
        // The limits count the frame, so the window with its title bar fits.
        EXPECT_TRUE (smallest.width > 1000 && smallest.width <= 1024) << smallest.width;
        EXPECT_TRUE (smallest.height > 560 && smallest.height <= 600) << smallest.height;

        run ({ "xdotool", "windowsize", "--sync", main.id, "1100", "650" });
        run ({ "xdotool", "windowmove", "--sync", main.id, "120", "80" });
        left = settle (main.id, [&] (const WindowInfo& w)
                       { return w.width == 1100 && w.height == 650 && (w.x != smallest.x || w.y != smallest.y); });
        // The application hears of the move from the window manager's notice,
        // which it handles on its own time; it is written down as it quits.
        juce::Thread::sleep (500);
        screenshot ("first-use-07-small-window");
        EXPECT_EQ (left.width, 1100);
        EXPECT_EQ (left.height, 650);

        app.interrupt();
        EXPECT_EQ (app.waitForExit (30000), 0);
    }

    AppProcess app (home.get(), "en_US.UTF-8");
    const auto reopened = waitForWindow (mainTitle, 30000, isMain);
    ASSERT_FALSE (reopened.id.isEmpty());
    // It is put back where it was left a moment after it is mapped.
    const auto now = settle (reopened.id, [&] (const WindowInfo& w)
                             { return w.width == left.width && w.height == left.height
                                      && std::abs (w.x - left.x) <= 2 && std::abs (w.y - left.y) <= 2; });
    EXPECT_EQ (now.width, left.width);
    EXPECT_EQ (now.height, left.height);
    EXPECT_NEAR (now.x, left.x, 2);
    EXPECT_NEAR (now.y, left.y, 2);
    app.interrupt();
    EXPECT_EQ (app.waitForExit (30000), 0);
}
