// Starts the real application under the current X display, as a user would.

#include "common/JsonFile.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
struct WindowInfo
{
    juce::String id;
    int width = 0, height = 0;
};

juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};

    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (5000);
    return output;
}

juce::Array<WindowInfo> visibleWindowsNamed (const juce::String& name)
{
    juce::Array<WindowInfo> result;
    const auto ids = juce::StringArray::fromLines (run ({ "xdotool", "search", "--onlyvisible", "--name", "^" + name + "$" }).trim());

    for (const auto& id : ids)
    {
        if (id.isEmpty())
            continue;

        WindowInfo info{ id };
        for (const auto& line : juce::StringArray::fromLines (run ({ "xdotool", "getwindowgeometry", "--shell", id })))
        {
            if (line.startsWith ("WIDTH="))
                info.width = line.fromFirstOccurrenceOf ("=", false, false).getIntValue();
            else if (line.startsWith ("HEIGHT="))
                info.height = line.fromFirstOccurrenceOf ("=", false, false).getIntValue();
        }
        result.add (info);
    }

    return result;
}

/** The application process, started with a clean environment of our choosing. */
class AppProcess
{
public:
    AppProcess (const juce::File& home, const juce::String& lang)
    {
        juce::StringArray env;
        for (char** e = environ; *e != nullptr; ++e)
        {
            const juce::String entry (*e);
            const auto key = entry.upToFirstOccurrenceOf ("=", false, false);
            if (key != "HOME" && key != "XDG_DATA_HOME" && ! key.startsWith ("LC_") && key != "LANG" && key != "LANGUAGE")
                env.add (entry);
        }
        env.add ("HOME=" + home.getFullPathName());
        env.add ("LANG=" + lang);

        std::vector<std::string> envStrings;
        for (const auto& e : env)
            envStrings.push_back (e.toStdString());
        std::vector<char*> envp;
        for (auto& s : envStrings)
            envp.push_back (s.data());
        envp.push_back (nullptr);

        std::string path (ZENTO_APP_BINARY);
        char* argv[] = { path.data(), nullptr };
        if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            pid = -1;
    }

    ~AppProcess()
    {
        if (pid > 0 && ! exited)
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }
    void interrupt() const { kill (pid, SIGINT); }

    /** The exit status, or -1 if the process is still running after the time-out. */
    int waitForExit (int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (juce::Time::getMillisecondCounter() < end)
        {
            int status = 0;
            if (waitpid (pid, &status, WNOHANG) == pid)
            {
                exited = true;
                return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            }
            juce::Thread::sleep (20);
        }
        return -1;
    }

private:
    pid_t pid = -1;
    bool exited = false;
};
} // namespace

TEST (Application, SplashThenMainWindowThenSettingsThenCleanQuitOnInterrupt)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";

    const juce::String title ("ZENTO-8 Sample Manager");
    test::ScopedTempDir home;
    AppProcess app (home.get(), "de_DE.UTF-8");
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
    const auto splashMs = (int) (mainSeen - splashSeen);
    EXPECT_GE (splashMs, 1800) << "main window appeared too early";
    EXPECT_LE (splashMs, 5000) << "main window appeared too late";

    // The window cannot be made smaller than 1280 x 800. The limit includes the
    // window manager's frame, so the client area may be a few pixels smaller.
    run ({ "xdotool", "windowsize", "--sync", mainWindow.id, "800", "600" });
    juce::Thread::sleep (300);
    for (const auto& w : visibleWindowsNamed (title))
    {
        if (w.id == mainWindow.id)
        {
            EXPECT_GE (w.width, 1240);
            EXPECT_GE (w.height, 740);
        }
    }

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
