// The slot detail editor in the real window under a window manager, driven
// with xdotool: a slot selected in the slot list, the BPM guide clicked
// through, a start time typed, loop switched on and the gain stepped, then
// checked in the data set; the same editor in German. Screenshots go to the
// build folder's screenshot folder.

#include "AppDriver.h"
#include "EditorLayout.h"
#include "common/JsonFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");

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

/** How bright a point of the window is in a screenshot. */
float brightness (const juce::File& png, juce::Point<int> onScreen)
{
    const auto image = juce::ImageFileFormat::loadFrom (png);
    return image.isValid() ? image.getPixelAt (onScreen.x, onScreen.y).getBrightness() : -1.0f;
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
            EXPECT_TRUE (activateWindow (window));
        }
    }

    void clickAt (juce::Point<int> p) const { hoverClick (window, p.x, p.y); }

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
        const EditorLayout layout (editor.window.width, editor.window.height);
        const auto probe = layout.bankRows[5];

        editor.clickAt (layout.slotRows[2]);
        const auto probeOnScreen = screenPoint (editor.window, probe);
        const auto selected = screenshot ("slot-detail-01-selected");

        // The guide dims the editor around each step; four clicks end it.
        editor.clickAt (layout.hint);
        const auto guide = screenshot ("slot-detail-02-guide-step1");
        EXPECT_LT (brightness (guide, probeOnScreen), brightness (selected, probeOnScreen));

        for (int step = 0; step < 4; ++step)
        {
            editor.clickAt (probe);
            if (step == 0)
                screenshot ("slot-detail-03-guide-step2");
        }

        const auto after = screenshot ("slot-detail-04-guide-done");
        EXPECT_NEAR (brightness (after, probeOnScreen), brightness (selected, probeOnScreen), 0.01f);

        // Start typed as minutes and seconds; loop on; gain one step up.
        editor.clickAt (layout.startTime);
        keys ({ "ctrl+a" });
        type ("0:01.5");
        keys ({ "Return" });
        editor.clickAt (layout.loop);
        editor.clickAt (layout.gainUp);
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
        const EditorLayout layout (editor.window.width, editor.window.height);
        editor.clickAt (layout.slotRows[2]);
        editor.clickAt (layout.hint);
        screenshot ("slot-detail-06-german-guide");
        editor.app.interrupt();
        EXPECT_EQ (editor.app.waitForExit (30000), 0);
    }

    // The language came from the system and was kept for the next start.
    const auto settings = common::JsonFile::read (germanHome.get().getChildFile (".local/share/com.orvelle.zento8samplemanager/settings/settings.json"));
    EXPECT_EQ (settings["GuiLangId"].toString(), "de") << juce::JSON::toString (settings);
}
