// A second start of the application raises the running window and hands it
// the files of its command line, over the user's socket in XDG_RUNTIME_DIR.

#include "AppDriver.h"
#include "common/JsonFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <sys/stat.h>

using namespace test::app;

namespace
{
// Starts from the English environment for this home folder and replaces any XDG_RUNTIME_DIR with
// the test's own folder, so the socket is created where the test can look for it. The loop runs
// backwards so removing entry i does not shift the entries still to visit.
juce::StringArray environmentWithRuntimeFolder (const juce::File& home, const juce::File& runtime)
{
    auto env = environmentFor (home, "en_US.UTF-8");

    for (int i = env.size(); --i >= 0;)
        if (env[i].startsWith ("XDG_RUNTIME_DIR="))
            env.remove (i);

    env.add ("XDG_RUNTIME_DIR=" + runtime.getFullPathName());
    return env;
}

// Writes half a second of 16-bit stereo at 44.1 kHz (22050 frames), a sine on the left channel and
// silence on the right; it yields false if no writer can be made or the write fails.
bool writeTone (const juce::File& file)
{
    juce::AudioBuffer<float> buffer (2, 22050);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.25f * std::sin ((float) i * 0.05f));

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
    return writer != nullptr && writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

/** The name model.json records for bank 1's slot A; empty until it is written. */
juce::String firstSlotName (const juce::File& modelJson)
{
    // Any missing or empty level (no bank array, no first bank, no slot array, no first slot)
    // yields an empty string, so polling before the autosave has written the file just reads ""
    // instead of failing.
    const auto banks = common::JsonFile::read (modelJson)["bank"];

    if (! banks.isArray() || banks.size() == 0 || ! banks[0]["slot"].isArray() || banks[0]["slot"].size() == 0)
        return {};

    return banks[0]["slot"][0]["slot_name"].toString();
}

/** Ends a started application when the test ends, also a failed one. */
struct ScopedChild
{
    pid_t pid;

    // A zero from waitpid with WNOHANG means the child is still running; only then is it killed
    // and reaped. A child already reaped by waitForExit makes waitpid fail here, and nothing is
    // done.
    ~ScopedChild()
    {
        if (pid > 0 && waitpid (pid, nullptr, WNOHANG) == 0)
        {
            ::kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }
};

// Polls every 20 ms until the child ends; a normal exit gives its status, death by a signal gives
// 128 plus the signal as a shell reports it (SIGKILL 9 gives 137), and a timeout kills and reaps
// the child and gives -1.
int waitForExit (pid_t pid, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
            return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        juce::Thread::sleep (20);
    }
    ::kill (pid, SIGKILL);
    waitpid (pid, nullptr, 0);
    return -1;
}
} // namespace

TEST (SingleInstance, SecondStartRaisesTheWindowAndOffersItsFileToTheSelectedSlot)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";

    // The title the main window is searched for, and counted by, below.
    const juce::String title ("ZENTO-8 Sample Manager");
    test::ScopedTempDir home;
    const auto runtime = home.get().getChildFile ("runtime");
    // The runtime folder is made owner-only (0700), as a runtime folder is expected to be.
    ASSERT_TRUE (runtime.createDirectory());
    ASSERT_EQ (::chmod (runtime.getFullPathName().toRawUTF8(), 0700), 0);
    const auto tone = home.get().getChildFile ("Tone.wav");
    ASSERT_TRUE (writeTone (tone));
    const auto env = environmentWithRuntimeFolder (home.get(), runtime);

    // The first instance starts without its splash and logs to its own file in the temporary home.
    const auto first = spawn (ZENTO_APP_BINARY, { "--no-splash" }, env, home.get().getChildFile ("first.log"));
    ASSERT_GT (first, 0);
    ScopedChild firstGuard{ first };
    // Up to 30 s for a window with this title at least 1000 px wide, so a smaller window with the
    // same title is not taken for the main one.
    const auto window = waitForWindow (title, 30000, [] (const WindowInfo& w)
                                       { return w.width >= 1000; });
    ASSERT_FALSE (window.id.isEmpty()) << "the main window never appeared";
    // The socket should exist in the runtime folder once the first instance is listening.
    const auto socket = runtime.getChildFile ("com.orvelle.zento8samplemanager.socket");
    EXPECT_TRUE (socket.exists());

    // Out of sight, as behind other windows.
    run ({ "xdotool", "windowminimize", "--sync", window.id });
    ASSERT_TRUE (test::waitUntil ([&]
                                  { return run ({ "xdotool", "getactivewindow" }).trim() != window.id; },
                                  5000));

    // The second start is given only the tone's path; it must hand the path over and exit with 0
    // within 30 s.
    const auto second = spawn (ZENTO_APP_BINARY, { tone.getFullPathName() }, env, home.get().getChildFile ("second.log"));
    ASSERT_GT (second, 0);
    ScopedChild secondGuard{ second };
    EXPECT_EQ (waitForExit (second, 30000), 0) << "the second start did not hand over and end";

    // Raised means the running window is the active one again.
    EXPECT_TRUE (test::waitUntil ([&]
                                  { return run ({ "xdotool", "getactivewindow" }).trim() == window.id; },
                                  10000))
        << "the running window was not raised";
    EXPECT_TRUE (test::waitUntil ([&]
                                  { return hasDrawnItself (window); },
                                  10000));
    screenshot ("second-start-raised-window");
    // Counting visible windows with the title checks that the second start opened none of its own.
    EXPECT_EQ (visibleWindowsNamed (title).size(), 1) << "a second window opened";

    // Slot A of the selected bank was empty: the file is assigned as a drop
    // would assign it, and autosaved.
    const auto modelJson = home.get().getChildFile (".local/share/com.orvelle.zento8samplemanager/model/model.json");
    EXPECT_TRUE (test::waitUntil ([&]
                                  { return firstSlotName (modelJson) == "Tone"; },
                                  20000))
        << modelJson.loadFileAsString();

    ::kill (first, SIGINT);
    EXPECT_EQ (waitForExit (first, 15000), 0);
    EXPECT_FALSE (socket.exists()) << "the socket outlived the application";
}
