// The same gestures many times over in the real window, for faults that show
// once in dozens of tries: a file manager's drop that the window never
// finishes, and a File menu that opens only when the pointer moves again.
// Neither gesture moves the pointer after its last step, so an X event left
// waiting inside the program shows as a failure here.

#include "AppDriver.h"
#include "EditorLayout.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");
constexpr int repeats = 100;
// Nothing else on the machine can take the start over, and the window comes at once.
const juce::StringArray testSwitches{ "--separate-instance", "--no-splash" };

void writeTone (const juce::File& file, double seconds)
{
    const int rate = 44100, frames = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (2, frames);
    for (int n = 0; n < frames; ++n)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, n, 0.3f * std::sin ((float) n * 0.05f));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

/** The application's visible windows, by the process id they carry. */
int visibleWindowsOf (pid_t pid)
{
    return juce::StringArray::fromLines (run ({ "xdotool", "search", "--onlyvisible", "--pid", juce::String (pid) }).trim()).size();
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (condition())
            return true;
        juce::Thread::sleep (20);
    }
    return condition();
}
} // namespace

TEST (RepeatedInputWindow, HundredFileManagerDropsAndHundredFileMenusAllComplete)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;

    // No overwrite question: every drop replaces slot A at once.
    const auto settings = home.get().getChildFile (".local/share/com.orvelle.zento8samplemanager/settings/settings.json");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.replaceWithText ("{ \"WarnOverwriting\": false, \"GuiLangId\": \"en\" }"));

    const auto sources = home / "sources";
    ASSERT_TRUE (sources.createDirectory());
    for (int i = 0; i < repeats; ++i)
        writeTone (sources.getChildFile ("Drop " + juce::String (i).paddedLeft ('0', 3) + ".wav"), 0.05 + 0.001 * i);

    const auto pid = spawn (ZENTO_APP_BINARY, testSwitches, environmentFor (home.get(), "en_US.UTF-8"), home / "app-output.txt");
    ASSERT_GT (pid, 0);
    int dropFailures = 0, menuFailures = 0;
    juce::StringArray dropErrors;

    {
        const auto main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                                         { return w.width >= 1024 && w.height >= 600; });
        ASSERT_FALSE (main.id.isEmpty());
        ASSERT_TRUE (activateWindow (main)) << "the main window did not become active";
        const EditorLayout layout (main.width, main.height);

        // Each drop: the drop tool exits 0 only once the window has sent
        // "finished"; it waits 10 s for that and for each status.
        const auto target = screenPoint (main, layout.slotRows[0]);
        for (int i = 0; i < repeats; ++i)
        {
            juce::ChildProcess drop;
            const auto file = sources.getChildFile ("Drop " + juce::String (i).paddedLeft ('0', 3) + ".wav");
            ASSERT_TRUE (drop.start (juce::StringArray{ ZENTO_XDND_DROP_BINARY, juce::String (target.x), juce::String (target.y), file.getFullPathName() }));
            const auto output = drop.readAllProcessOutput();
            drop.waitForProcessToFinish (25000);
            if (drop.getExitCode() != 0)
            {
                ++dropFailures;
                dropErrors.add (juce::String (i) + ": " + output.trim());
            }
            juce::Thread::sleep (150);
        }
        screenshot ("repeated-input-01-after-drops");

        // Each menu: the pointer goes onto "File" first, then only clicks;
        // the menu must appear without further motion, and go with Escape.
        run ({ "xdotool", "mousemove", "--window", main.id, "--sync", "18", "10" });
        juce::Thread::sleep (200);
        run ({ "xdotool", "mousemove", "--window", main.id, "--sync", "18", "16" });
        juce::Thread::sleep (200);

        for (int i = 0; i < repeats; ++i)
        {
            // Counted just before each click: other windows of the program come and go.
            const auto windowsBefore = visibleWindowsOf (pid);
            run ({ "xdotool", "click", "1" });
            if (! waitUntil ([&]
                             { return visibleWindowsOf (pid) > windowsBefore; },
                             3000))
                ++menuFailures;
            else if (i == 0)
                screenshot ("repeated-input-02-file-menu");

            run ({ "xdotool", "key", "Escape" });
            waitUntil ([&]
                       { return visibleWindowsOf (pid) == windowsBefore; },
                       3000);
            juce::Thread::sleep (100);
        }
    }

    ::kill (pid, SIGINT);
    int status = 0;
    for (int waited = 0; waitpid (pid, &status, WNOHANG) == 0 && waited < 30000; waited += 50)
        juce::Thread::sleep (50);

    EXPECT_EQ (dropFailures, 0) << dropErrors.joinIntoString ("\n");
    EXPECT_EQ (menuFailures, 0);

    // The last drop is the one slot A holds.
    const auto show = runTool (home.get(), { "show" }).second;
    const auto slots = slotLinesOf (show, 1);
    ASSERT_EQ (slots.size(), 4) << show;
    EXPECT_TRUE (slots[0].startsWith ("A  \"Drop " + juce::String (repeats - 1).paddedLeft ('0', 3) + "\"")) << show;
}

// A window manager sends the window a configure event when it raises or
// places it, and one came just after the first click on "File" after a start:
// the framework takes any configure event for a drag of the title bar and
// closed the menu the moment it opened. Here a resize to the same size right
// after each click sends such an event on purpose.
TEST (RepeatedInputWindow, FileMenuStaysOpenThroughAConfigureEventRightAfterTheClick)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedTempDir home;
    auto env = environmentFor (home.get(), "en_US.UTF-8");
    env.add ("ZENTO_TRACE_MENU_BAR=1");
    const auto pid = spawn (ZENTO_APP_BINARY, testSwitches, env, home / "app-output.txt");
    ASSERT_GT (pid, 0);
    constexpr int tries = 3;
    int menusShown = 0;
    juce::StringArray missed;

    {
        const auto main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                                         { return w.width >= 1024 && w.height >= 600; });
        ASSERT_FALSE (main.id.isEmpty());
        ASSERT_TRUE (activateWindow (main)) << "the main window did not become active";

        for (int i = 0; i < tries; ++i)
        {
            run ({ "xdotool", "mousemove", "--window", main.id, "--sync", "18", "16" });
            juce::Thread::sleep (300);
            // Counted just before the click: other windows of the program come and go.
            const auto windowsBefore = visibleWindowsOf (pid);
            // One xdotool call for both, so the configure event follows the click as
            // closely as the window manager lets it, as when it raises the window.
            run ({ "xdotool", "click", "1", "windowsize", main.id, juce::String (main.width), juce::String (main.height) });

            // Shown, and still shown once the configure event came in.
            if (waitUntil ([&]
                           { return visibleWindowsOf (pid) > windowsBefore; },
                           3000))
            {
                juce::Thread::sleep (1000);
                if (visibleWindowsOf (pid) > windowsBefore)
                    ++menusShown;
            }
            else
            {
                // What the screen held when no menu came: enough to tell a lost click from a closed menu.
                missed.add ("try " + juce::String (i) + ": " + juce::String (windowsBefore) + " windows before, "
                            + juce::String (visibleWindowsOf (pid)) + " now; active " + run ({ "xdotool", "getactivewindow" }).trim()
                            + " (main " + main.id + "); pointer " + run ({ "xdotool", "getmouselocation" }).trim());
                screenshot ("repeated-input-04-no-menu-try-" + juce::String (i));
            }

            if (i == 0)
                screenshot ("repeated-input-03-file-menu-after-configure");

            run ({ "xdotool", "key", "Escape" });
            waitUntil ([&]
                       { return visibleWindowsOf (pid) == windowsBefore; },
                       3000);
            juce::Thread::sleep (300);
        }
    }

    ::kill (pid, SIGINT);
    int status = 0;
    for (int waited = 0; waitpid (pid, &status, WNOHANG) == 0 && waited < 30000; waited += 50)
        juce::Thread::sleep (50);

    EXPECT_EQ (menusShown, tries) << missed.joinIntoString ("\n") << "\napplication output:\n"
                                  << (home / "app-output.txt").loadFileAsString();
}
