#pragma once

#include <juce_core/juce_core.h>

namespace common::crash
{
/** A local crash reporter. On a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
    SIGABRT) it writes a text report into the log folder: the signal, the
    device and run-time attributes and a backtrace, then lets the signal end
    the process. Nothing is sent anywhere.

    The handler only does what is safe inside a signal handler: the report's
    path and the fixed attributes are prepared at install(), the changing ones
    live in fixed buffers, and the text is written with write(2) into a file
    opened there. Setters are for the message thread. */
class CrashReporter
{
public:
    /** Prepares the report and installs the handlers; the running time counts
        from here. Returns false when the log folder cannot be made. */
    static bool install (const juce::File& logDir, const juce::String& appName, const juce::String& appVersion);

    /** Removes the handlers again (for tests; the application keeps them). */
    static void uninstall();

    static bool isInstalled() noexcept;

    /** The audio output in use, as the report names it. */
    static void setAudioDevice (const juce::String& name, double sampleRate, int bufferSize);

    /** Set at the start of shut-down: a crash then is told apart. */
    static void setShuttingDown (bool shuttingDown) noexcept;

    /** The last thing the application said it was doing. */
    static void leaveBreadcrumb (const juce::String& text);

    /** The file the next crash of this process would write. */
    static juce::File getReportFile();

    /** Reports in the folder written after the given time, newest last. */
    static juce::Array<juce::File> findReportsSince (const juce::File& logDir, juce::Time since);

    /** The device attributes a report names: hardware model, CPU, core count
        and GPU names. */
    static juce::String describeDevice();

    CrashReporter() = delete;
};
} // namespace common::crash
