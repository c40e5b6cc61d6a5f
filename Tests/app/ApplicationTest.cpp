// Starts the real application under the current X display, as a user would.

#include "AppDriver.h"
#include "common/JsonFile.h"
#include "common/ProjectLock.h"

#include <gtest/gtest.h>

using namespace test::app;

TEST (Application, SplashThenMainWindowThenSettingsThenCleanQuitOnInterrupt)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";

    const juce::String title ("ZENTO-8 Sample Manager");
    test::ScopedTempDir home;
    AppProcess app (home.get(), "de_DE.UTF-8", {}, AppProcess::Splash::show);
    ASSERT_TRUE (app.started());

    const auto start = juce::Time::getMillisecondCounter();
    juce::uint32 splashSeen = 0, mainSeen = 0;
    bool splashAndMainTogether = false;
    WindowInfo mainWindow;

    while (juce::Time::getMillisecondCounter() - start < 30000 && mainSeen == 0)
    {
        const auto windows = visibleWindowsNamed (title);
        const auto now = juce::Time::getMillisecondCounter();
        bool splashNow = false, mainNow = false;

        for (const auto& w : windows)
        {
            if (w.width == 602 && w.height == 320)
                splashNow = true;
            else if (w.width >= 1280 && w.height >= 800)
                mainNow = true, mainWindow = w;
        }

        if (splashNow && splashSeen == 0)
        {
            splashSeen = now;
            // A click on the splash must not remove it early.
            run ({ "xdotool", "mousemove", "960", "540", "click", "1" });
        }

        splashAndMainTogether |= splashNow && mainNow;
        if (mainNow)
            mainSeen = now;

        juce::Thread::sleep (50);
    }

    ASSERT_NE (splashSeen, 0u) << "the splash screen never appeared";
    ASSERT_NE (mainSeen, 0u) << "the main window never appeared";
    EXPECT_FALSE (splashAndMainTogether);
    // The windows are seen some time after they appear, so only a bound that
    // such lateness cannot break: not before the splash's 2 s since the start
    // (the splash came after it), and not very late.
    EXPECT_GE ((int) (mainSeen - start), 2000) << "main window appeared too early";
    EXPECT_LE ((int) (mainSeen - splashSeen), 10000) << "main window appeared too late";

    // The window cannot be made smaller than 1024 x 600, which fits a
    // 1280 x 720 desktop. The limit includes the window manager's frame, so
    // the client area may be a few pixels smaller. The application answers
    // the resize itself, later under load.
    run ({ "xdotool", "windowsize", "--sync", mainWindow.id, "800", "500" });
    const auto resized = waitForWindow (title, 5000, [&] (const WindowInfo& w)
                                        { return w.id == mainWindow.id && w.width >= 990 && w.width <= 1024 && w.height >= 560 && w.height <= 600; });
    EXPECT_FALSE (resized.id.isEmpty()) << "the window stayed below its minimum size";

    const auto settingsFile = home.get().getChildFile (".local/share/com.orvelle.zento8samplemanager/settings/settings.json");
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return settingsFile.existsAsFile(); },
                                  10000))
        << "settings.json was not written";
    const auto written = juce::Time::getMillisecondCounter() - start;
    EXPECT_GE (written, 2500u) << "settings are written about 3 seconds after start";

    const auto json = common::JsonFile::read (settingsFile);
    EXPECT_TRUE (json["WarnOverwriting"].isBool() && (bool) json["WarnOverwriting"]);
    EXPECT_TRUE (json["WarnDeleting"].isBool() && (bool) json["WarnDeleting"]);
    EXPECT_EQ (json["GuiLangId"].toString(), "de");

    app.interrupt();
    EXPECT_EQ (app.waitForExit (15000), 0);
}

// A data folder another program holds (the command-line tool at work): the
// application says so instead of opening it, and quits without touching it.
TEST (Application, RefusesADataFolderAnotherProgramHolds)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";

    test::ScopedTempDir home;
    const auto dataFolder = home.get().getChildFile (".local/share/com.orvelle.zento8samplemanager");
    const common::ProjectLock held (dataFolder);
    ASSERT_TRUE (held.isLocked());

    AppProcess app (home.get(), "en_US.UTF-8");
    ASSERT_TRUE (app.started());
    const auto alert = waitForWindow ("ZENTO-8 Sample Manager", 30000, [] (const WindowInfo& w)
                                      { return w.width > 0 && w.width < 1000; });
    ASSERT_FALSE (alert.id.isEmpty()) << "the refusal was not shown";
    ASSERT_TRUE (activateWindow (alert));
    screenshot ("data-folder-in-use");
    EXPECT_TRUE (visibleWindowsNamed ("ZENTO-8 Sample Manager").size() == 1) << "the main window opened as well";

    keys ({ "Return" });
    EXPECT_EQ (app.waitForExit (15000), 0);
    EXPECT_FALSE (dataFolder.getChildFile ("model").exists());
    EXPECT_FALSE (dataFolder.getChildFile ("bankcollection").exists());
}
