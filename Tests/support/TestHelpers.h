#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <string>

namespace test
{
/** Runs the message loop until the condition holds or the time-out passes;
    returns whether the condition held. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop for the given time. Only for a check that something
    does NOT happen within that time; to wait for something, use pumpUntil. */
void pumpFor (int milliseconds);

/** Runs the message loop until every message posted before this call has been
    delivered (change messages, posted calls); fails the test after a time-out. */
void deliverPendingMessages (int timeoutMs = 10000);

/** Waits, without running the message loop, until the condition holds or the
    time-out passes; for work of other threads. Returns whether it held. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 10000);

/** A fresh project folder for one test, removed again afterwards. While it
    lives, the application's project folder points at it. */
class ScopedProjectDir
{
public:
    ScopedProjectDir();
    ~ScopedProjectDir();

    const juce::File& get() const noexcept { return dir; }

private:
    juce::File dir;
    juce::File previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedProjectDir)
};

/** A temporary folder that is deleted with the object. */
class ScopedTempDir
{
public:
    ScopedTempDir();
    ~ScopedTempDir();

    const juce::File& get() const noexcept { return dir; }
    juce::File operator/ (const juce::String& child) const { return dir.getChildFile (child); }

private:
    juce::File dir;

    JUCE_DECLARE_NON_COPYABLE (ScopedTempDir)
};

/** While it lives, nothing can be created, renamed or removed in the folder
    from this thread, as on a folder the user may not write to. As root (who
    may write anywhere) this thread's file-system identity is an ordinary
    user's meanwhile, so the folder and its parents must be readable by all. */
class ScopedUnwritableFolder
{
public:
    explicit ScopedUnwritableFolder (const juce::File& folder);
    ~ScopedUnwritableFolder();

private:
    juce::File folder;
    bool identityChanged = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedUnwritableFolder)
};

/** A 16-bit stereo WAV of the given length, both channels the signal the
    function gives frame by frame; returns the file. */
juce::File writeStereoWav (const juce::File& file, double seconds, double sampleRate, const std::function<float (int frame)>& signal);

/** Waits for a child process to end and returns its raw wait status. One
    still running after the time-out is killed and reaped, the test fails,
    and the result is -1 (as when it cannot be waited for). */
int waitForChild (int pid, int timeoutMs = 120000);

/** A parameterised test's name made of any text: letters and digits are kept,
    everything else becomes an underscore. */
std::string testNameFrom (const juce::String& text);

/** What a child process started by the test program with
    "--hold-project-lock <folder>" does: takes the data folder's lock, creates
    "<folder>.held" beside the folder and waits until it is killed. */
int holdProjectLockUntilKilled (const juce::File& folder);

/** The folder of committed test fixtures. */
juce::File fixturesDir();
} // namespace test
