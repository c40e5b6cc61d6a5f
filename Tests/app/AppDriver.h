#pragma once

// Drives the real application under the current X display, as a user would:
// starting it with an environment of our choosing, finding its windows,
// pressing keys and clicking with xdotool, and taking screenshots.

#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace test::app
{
struct WindowInfo
{
    juce::String id;
    int x = 0, y = 0, width = 0, height = 0;
};

/** Runs a helper program (xdotool, import) and returns its output; one that
    has not finished within the time-out is killed, so a test never hangs on it. */
inline juce::String run (const juce::StringArray& command, int timeoutMs = 15000)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};

    // "xdotool mousemove --sync" waits for the pointer to move, for ever when
    // it is already at the spot: there a short wait is all it needs.
    const auto syncedMove = command[0] == "xdotool" && command.contains ("mousemove") && command.contains ("--sync");

    // The helpers print a few lines at most, well within a pipe's buffer, so
    // the output can wait until the program has finished.
    if (! process.waitForProcessToFinish (syncedMove ? 2000 : timeoutMs))
    {
        if (! syncedMove)
            ADD_FAILURE() << command.joinIntoString (" ") << " did not finish within " << timeoutMs << " ms";

        process.kill();
        return {};
    }

    return process.readAllProcessOutput();
}

inline juce::Array<WindowInfo> visibleWindowsNamed (const juce::String& name)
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
            const auto value = line.fromFirstOccurrenceOf ("=", false, false).getIntValue();
            if (line.startsWith ("WIDTH="))
                info.width = value;
            else if (line.startsWith ("HEIGHT="))
                info.height = value;
            else if (line.startsWith ("X="))
                info.x = value;
            else if (line.startsWith ("Y="))
                info.y = value;
        }
        result.add (info);
    }

    return result;
}

/** The first visible window of that name for which the test holds, waiting for it. */
inline WindowInfo waitForWindow (const juce::String& name, int timeoutMs, const std::function<bool (const WindowInfo&)>& test = nullptr)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (juce::Time::getMillisecondCounter() < end)
    {
        for (const auto& w : visibleWindowsNamed (name))
            if (test == nullptr || test (w))
                return w;

        juce::Thread::sleep (50);
    }

    return {};
}

inline bool waitForNoWindow (const juce::String& name, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (juce::Time::getMillisecondCounter() < end)
    {
        if (visibleWindowsNamed (name).isEmpty())
            return true;

        juce::Thread::sleep (50);
    }

    return false;
}

/** Whether the window shows more than a blank area, i.e. has drawn itself. */
inline bool hasDrawnItself (const WindowInfo& window)
{
    const auto file = juce::File::createTempFile (".png");
    run ({ "import", "-window", window.id, file.getFullPathName() });
    const auto image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();

    if (! image.isValid())
        return false;

    juce::SortedSet<juce::uint32> colours;
    for (int y = 1; y < 16; ++y)
        for (int x = 1; x < 16; ++x)
            colours.add (image.getPixelAt (image.getWidth() * x / 16, image.getHeight() * y / 16).getARGB());

    return colours.size() > 2;
}

/** Activates the window and waits until the window manager says it is the
    active one and the window has drawn itself, so that keys and clicks reach
    a window that is ready for them; false if that did not happen in time. */
inline bool activateWindow (const WindowInfo& window, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    bool active = false;

    while (! active && juce::Time::getMillisecondCounter() < end)
    {
        run ({ "xdotool", "windowactivate", window.id });

        for (int i = 0; i < 10 && ! active; ++i)
        {
            active = run ({ "xdotool", "getactivewindow" }).trim() == window.id;

            if (! active)
                juce::Thread::sleep (50);
        }
    }

    while (active && juce::Time::getMillisecondCounter() < end)
    {
        if (hasDrawnItself (window))
            return true;

        juce::Thread::sleep (100);
    }

    return false;
}

inline void keys (const juce::StringArray& keyNames)
{
    juce::StringArray command{ "xdotool", "key", "--delay", "120" };
    command.addArray (keyNames);
    run (command);
    juce::Thread::sleep (200);
}

inline void type (const juce::String& text)
{
    run ({ "xdotool", "type", "--delay", "20", text });
    juce::Thread::sleep (200);
}

inline void click (int x, int y)
{
    run ({ "xdotool", "mousemove", "--sync", juce::String (x), juce::String (y), "click", "1" });
    juce::Thread::sleep (300);
}

/** The whole screen as a PNG in the build folder's screenshot folder. */
inline juce::File screenshot (const juce::String& name)
{
    const juce::File dir (ZENTO_SCREENSHOT_DIR);
    dir.createDirectory();
    const auto file = dir.getChildFile (name + ".png");
    run ({ "import", "-window", "root", file.getFullPathName() });
    return file;
}

/** The environment of a user whose home folder is the given one. */
inline juce::StringArray environmentFor (const juce::File& home, const juce::String& lang)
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
    return env;
}

/** Starts a program with the given environment; output goes to the log file. */
inline pid_t spawn (const juce::String& binary, const juce::StringArray& args, const juce::StringArray& env, const juce::File& log = {})
{
    std::vector<std::string> argStrings{ binary.toStdString() }, envStrings;
    for (const auto& a : args)
        argStrings.push_back (a.toStdString());
    for (const auto& e : env)
        envStrings.push_back (e.toStdString());

    std::vector<char*> argv, envp;
    for (auto& s : argStrings)
        argv.push_back (s.data());
    for (auto& s : envStrings)
        envp.push_back (s.data());
    argv.push_back (nullptr);
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    if (log != juce::File())
    {
        posix_spawn_file_actions_addopen (&actions, 1, log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    }

    pid_t pid = -1;
    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;

    posix_spawn_file_actions_destroy (&actions);
    return pid;
}

/** Runs the command-line tool as the given user; returns its exit status and output. */
inline std::pair<int, juce::String> runTool (const juce::File& home, const juce::StringArray& args)
{
    const auto log = home.getChildFile ("tool-output.txt");
    const auto pid = spawn (ZENTO_CLI_BINARY, args, environmentFor (home, "en_US.UTF-8"), log);
    const auto raw = test::waitForChild (pid);

    if (raw < 0)
        return { -1, {} };

    return { WIFEXITED (raw) ? WEXITSTATUS (raw) : -1, log.loadFileAsString() };
}

/** Where the File menu's entries lie below the menu bar, relative to the
    main window's client area (JUCE's default look and feel). */
enum FileMenuItemY
{
    exportItem = 37,
    importItem = 59,
    backupItem = 91,
    restoreItem = 113
};

/** The small alert that says "Completed." (the progress window is taller). */
inline bool isCompletionAlert (const WindowInfo& w)
{
    return w.height > 0 && w.height <= 160;
}

inline bool isProgressWindow (const WindowInfo& w)
{
    return w.height > 160;
}

/** Points at a spot of the window, then clicks there: JUCE's menu bar opens
    a menu only for a pointer that has entered its item. */
inline void hoverClick (const WindowInfo& window, int x, int y)
{
    run ({ "xdotool", "mousemove", "--window", window.id, "--sync", juce::String (x), juce::String (y - 6) });
    juce::Thread::sleep (200);
    run ({ "xdotool", "mousemove", "--window", window.id, "--sync", juce::String (x), juce::String (y) });
    juce::Thread::sleep (300);
    run ({ "xdotool", "click", "1" });
    juce::Thread::sleep (700);
}

inline void openFileMenuItem (const WindowInfo& window, int itemY, const juce::String& shotName = {})
{
    // A window that lost the focus to a dialog just closed takes the first
    // click for itself instead of opening the menu.
    EXPECT_TRUE (activateWindow (window)) << "the main window did not become active";
    run ({ "xdotool", "mousemove", "--window", window.id, "--sync", "600", "300" });
    hoverClick (window, 18, 16);

    if (shotName.isNotEmpty())
        screenshot (shotName);

    hoverClick (window, 50, itemY);
}

/** Types a full path into the file chooser that has just opened; Return
    takes the file at once. */
inline void chooseFile (const juce::String& chooserTitle, const juce::File& file)
{
    const auto chooser = waitForWindow (chooserTitle, 10000);
    ASSERT_FALSE (chooser.id.isEmpty()) << "no " << chooserTitle << " chooser";
    run ({ "xdotool", "mousemove", "--window", chooser.id, "--sync", juce::String (chooser.width / 2), juce::String (chooser.height - 63), "click", "1" });
    juce::Thread::sleep (300);
    keys ({ "ctrl+a" });
    type (file.getFullPathName());
    keys ({ "Return" });
}

/** The screen position of a point of the window: the pointer is moved there
    and asked, since the window's own reported position may leave out the
    window manager's frame. */
inline juce::Point<int> screenPoint (const WindowInfo& window, juce::Point<int> at)
{
    run ({ "xdotool", "mousemove", "--window", window.id, "--sync", juce::String (at.x), juce::String (at.y) });
    juce::Point<int> result;
    for (const auto& line : juce::StringArray::fromLines (run ({ "xdotool", "getmouselocation", "--shell" })))
    {
        if (line.startsWith ("X="))
            result.x = line.substring (2).getIntValue();
        else if (line.startsWith ("Y="))
            result.y = line.substring (2).getIntValue();
    }
    return result;
}

/** Presses the first button at a point of the window, moves in twelve steps
    to another and releases there, as a hand drags. */
inline void dragMouse (const WindowInfo& window, juce::Point<int> from, juce::Point<int> to)
{
    const auto moveTo = [&window] (juce::Point<int> p)
    {
        run ({ "xdotool", "mousemove", "--window", window.id, "--sync", juce::String (p.x), juce::String (p.y) });
        juce::Thread::sleep (60);
    };

    moveTo (from);
    run ({ "xdotool", "mousedown", "1" });
    for (int step = 1; step <= 12; ++step)
        moveTo (from + (to - from) * step / 12);
    juce::Thread::sleep (200);
    run ({ "xdotool", "mouseup", "1" });
    juce::Thread::sleep (600);
}

/** Drops a file from outside onto a point of the window, over XDND as a
    file manager does. */
inline void dropFiles (const WindowInfo& window, juce::Point<int> at, const juce::File& file)
{
    const auto screen = screenPoint (window, at);
    juce::ChildProcess drop;
    ASSERT_TRUE (drop.start (juce::StringArray{ ZENTO_XDND_DROP_BINARY, juce::String (screen.x), juce::String (screen.y), file.getFullPathName() }));
    if (! drop.waitForProcessToFinish (15000))
    {
        drop.kill();
        FAIL() << "the drop did not finish";
    }
    const auto output = drop.readAllProcessOutput();
    ASSERT_EQ (drop.getExitCode(), 0u) << output;
    juce::Thread::sleep (800);
}
/** The slot lines of one bank (1-based) in the output of `zento8 show`. */
inline juce::StringArray slotLinesOf (const juce::String& show, int bank)
{
    juce::StringArray result;
    bool inBank = false;
    for (const auto& line : juce::StringArray::fromLines (show))
    {
        if (line.startsWith ("Bank "))
            inBank = line.startsWith ("Bank " + juce::String (bank).paddedLeft ('0', 2));
        else if (inBank && line.startsWith ("  "))
            result.add (line.trim());
    }
    return result;
}

/** The application process, started with a clean environment of our choosing. */
class AppProcess
{
public:
    enum class Splash
    {
        skip,
        show
    };

    /** The application runs as a separate instance (a copy running anywhere
        else on the machine cannot stop it) and, unless asked, without its splash. */
    AppProcess (const juce::File& home, const juce::String& lang, const juce::StringArray& args = {}, Splash splash = Splash::skip)
        : pid (spawn (ZENTO_APP_BINARY, withTestSwitches (args, splash), environmentFor (home, lang)))
    {
    }

    ~AppProcess()
    {
        if (pid > 0 && ! exited)
        {
            ::kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }
    void interrupt() const { ::kill (pid, SIGINT); }
    void kill (int signal) const { ::kill (pid, signal); }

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
    static juce::StringArray withTestSwitches (juce::StringArray args, Splash splash)
    {
        args.add ("--separate-instance");
        if (splash == Splash::skip)
            args.add ("--no-splash");
        return args;
    }

    pid_t pid = -1;
    bool exited = false;

    JUCE_DECLARE_NON_COPYABLE (AppProcess)
};
} // namespace test::app
