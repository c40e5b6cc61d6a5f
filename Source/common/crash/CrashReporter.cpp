/*
 * Writes a plain-text report when the process gets one of five fatal signals, then raises the
 * signal again. install() builds the report path and the fixed application and device text into
 * static character buffers and records the base times of two clocks. Only on its first call does
 * it register the handler, which runs on its own alternate stack; later calls only refresh the
 * buffers. The setters copy changing text into further fixed buffers that the handler reads. The
 * handler itself only opens a file, writes those buffers and stack-built numbers into it with
 * write(2), and closes it.
 */
#include "common/crash/CrashReporter.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace common::crash
{
namespace
{
    // previous[i] holds the earlier action for fatalSignals[i], so uninstall restores each action
    // by index.
    constexpr int fatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
    constexpr int maxFrames = 64;

    // Everything the handler reads is prepared here, outside it.
    char reportPath[4096] = {};
    char fixedText[8192] = {};
    char audioText[512] = {};
    char breadcrumb[256] = {};
    // Written by the setters and read by the handler at crash time; these are the only two flags
    // the handler checks.
    volatile std::sig_atomic_t shuttingDown = 0;
    volatile std::sig_atomic_t installed = 0;
    timespec baseMonotonic{}, baseBoot{};
    struct sigaction previous[std::size (fatalSignals)];
    std::unique_ptr<char[]> alternateStack;

    void copyInto (char* target, size_t size, const juce::String& text)
    {
        // Text longer than size - 1 bytes is cut off, and the explicit terminator covers the case
        // where strncpy filled the whole buffer.
        std::strncpy (target, text.toRawUTF8(), size - 1);
        target[size - 1] = 0;
    }

    // Writers that only use write(2) and the stack.
    void put (int fd, const char* text)
    {
        auto length = std::strlen (text);
        // write(2) may accept fewer bytes than asked, so the loop goes on from where it stopped.
        // On an error or a zero write it gives up without reporting, since inside the handler
        // there is nowhere to report to.
        while (length > 0)
        {
            const auto n = ::write (fd, text, length);
            if (n <= 0)
                return;
            text += n;
            length -= (size_t) n;
        }
    }

    void putNumber (int fd, unsigned long long value)
    {
        // 24 bytes hold the 20 digits of the largest unsigned long long plus the terminator.
        // Digits fill from the end: 407 becomes '4','0','7' ending at digits[22]. Because the loop
        // is do-while, 0 still prints "0".
        char digits[24];
        int i = (int) sizeof (digits) - 1;
        digits[i] = 0;
        do
        {
            digits[--i] = (char) ('0' + value % 10);
            value /= 10;
        } while (value > 0 && i > 0);
        put (fd, digits + i);
    }

    double secondsSince (clockid_t clock, const timespec& base)
    {
        timespec now{};
        clock_gettime (clock, &now);
        // A negative nanosecond difference still gives the right total: 2.1 s to 3.05 s is 1 +
        // (-0.05) = 0.95.
        return (double) (now.tv_sec - base.tv_sec) + (double) (now.tv_nsec - base.tv_nsec) * 1e-9;
    }

    const char* signalName (int signal)
    {
        switch (signal)
        {
            case SIGSEGV:
                return "SIGSEGV";
            case SIGBUS:
                return "SIGBUS";
            case SIGILL:
                return "SIGILL";
            case SIGFPE:
                return "SIGFPE";
            case SIGABRT:
                return "SIGABRT";
            default:
                return "signal";
        }
    }

    void handleFatalSignal (int signal, siginfo_t* info, void*)
    {
        // O_TRUNC means a second crash in the same process overwrites the first report. Mode 0600
        // leaves the file readable by its owner only.
        const int fd = ::open (reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

        if (fd >= 0)
        {
            put (fd, "Signal: ");
            putNumber (fd, (unsigned long long) signal);
            put (fd, " (");
            put (fd, signalName (signal));
            put (fd, ")\nFault address: ");
            // The fault address is printed in decimal, because putNumber only writes base ten.
            putNumber (fd, (unsigned long long) (info != nullptr ? (uintptr_t) info->si_addr : 0));
            put (fd, "\n");
            put (fd, fixedText);
            put (fd, audioText);

            // The monotonic clock stops while the system sleeps; the boot
            // clock does not. A gap that grew means the system slept.
            const auto running = secondsSince (CLOCK_MONOTONIC, baseMonotonic);
            const auto total = secondsSince (CLOCK_BOOTTIME, baseBoot);
            put (fd, "Running time: ");
            // Milliseconds are truncated, not rounded.
            putNumber (fd, (unsigned long long) (running * 1000.0));
            put (fd, " ms\nTotal running time: ");
            putNumber (fd, (unsigned long long) (total * 1000.0));
            put (fd, " ms\nResumed from sleep: ");
            // Only a gap of more than one second between the two clocks counts as sleep, which
            // keeps small clock differences from reading as "yes".
            put (fd, total - running > 1.0 ? "yes" : "no");
            put (fd, "\nShutting down: ");
            put (fd, shuttingDown != 0 ? "1" : "0");
            put (fd, "\nBreadcrumb: ");
            put (fd, breadcrumb);
            put (fd, "\n\nBacktrace:\n");

            void* frames[maxFrames];
            const auto count = backtrace (frames, maxFrames);
            // Writes the symbol lines straight to the descriptor instead of building strings in
            // memory.
            backtrace_symbols_fd (frames, count, fd);
            // Flushed to disk before the signal ends the process, so the report outlasts a sudden
            // power-off.
            fsync (fd);
            close (fd);
        }

        // The handler was reset on entry: the signal now ends the process as
        // it would have without us.
        raise (signal);
    }

    juce::String readLine (const juce::File& file)
    {
        // Only the first line is kept and trimmed; a missing file gives an empty string.
        return file.existsAsFile() ? file.loadFileAsString().upToFirstOccurrenceOf ("\n", false, false).trim() : juce::String();
    }

    juce::String gpuNames()
    {
        juce::StringArray names;
        // Looks only at directories named card* directly under /sys/class/drm, without recursing.
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/sys/class/drm"), false, "card*", juce::File::findDirectories))
        {
            const auto device = entry.getFile().getChildFile ("device");
            // Entries whose name contains a dash, or that have no device directory, are skipped.
            if (entry.getFile().getFileName().containsChar ('-') || ! device.isDirectory())
                continue;

            juce::String driver;
            for (const auto& line : juce::StringArray::fromLines (device.getChildFile ("uevent").loadFileAsString()))
                if (line.startsWith ("DRIVER="))
                    driver = line.fromFirstOccurrenceOf ("=", false, false);

            // Each entry reads "driver (vendor:device)", or just "(vendor:device)" when uevent has
            // no DRIVER= line; identical entries are listed once.
            names.addIfNotAlreadyThere ((driver.isNotEmpty() ? driver + " " : juce::String()) + "(" + readLine (device.getChildFile ("vendor")) + ":" + readLine (device.getChildFile ("device")) + ")");
        }
        return names.joinIntoString (", ");
    }
} // namespace

juce::String CrashReporter::describeDevice()
{
    const juce::File dmi ("/sys/class/dmi/id");
    // The trim removes the joining space when one or both parts are empty.
    const auto model = (readLine (dmi.getChildFile ("sys_vendor")) + " " + readLine (dmi.getChildFile ("product_name"))).trim();

    return "Hardware model: " + model + "\n"
           + "CPU: " + juce::SystemStats::getCpuModel() + "\n"
           + "Cores: " + juce::String (juce::SystemStats::getNumPhysicalCpus()) + " physical, " + juce::String (juce::SystemStats::getNumCpus()) + " logical\n"
           + "GPU: " + gpuNames() + "\n";
}

bool CrashReporter::install (const juce::File& logDir, const juce::String& appName, const juce::String& appVersion)
{
    if (! logDir.createDirectory())
        return false;

    // The name holds the start time to the second and the process id, so two processes started in
    // the same second still get different files.
    const auto name = "crash-" + juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S") + "-" + juce::String (getpid()) + ".txt";
    copyInto (reportPath, sizeof (reportPath), logDir.getChildFile (name).getFullPathName());
    copyInto (fixedText, sizeof (fixedText), "Application: " + appName + " " + appVersion + "\n" + "System: " + juce::SystemStats::getOperatingSystemName() + "\n" + describeDevice());
    // An audio description set before install is kept; otherwise the report says "none".
    if (audioText[0] == 0)
        setAudioDevice ("none", 0.0, 0);
    // Each install call resets both bases, even when the handlers are already in place.
    clock_gettime (CLOCK_MONOTONIC, &baseMonotonic);
    clock_gettime (CLOCK_BOOTTIME, &baseBoot);

    // Later calls refresh only the buffers and the clock bases; the handlers and the stack stay as
    // they are.
    if (installed != 0)
        return true;

    // The first call loads the unwinder, which must not happen inside the handler.
    void* warmUp[1];
    backtrace (warmUp, 1);

    // A stack overflow leaves no stack for the handler: it gets one of its own.
    const size_t stackSize = 64 * 1024;
    // 64 KiB for the handler's frames, including the 64-pointer frame array.
    alternateStack = std::make_unique<char[]> (stackSize);
    stack_t stack{};
    stack.ss_sp = alternateStack.get();
    stack.ss_size = stackSize;
    sigaltstack (&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = handleFatalSignal;
    // SA_SIGINFO supplies the fault address, SA_ONSTACK selects the alternate stack, and
    // SA_RESETHAND restores the default action so that the raise at the end of the handler ends
    // the process.
    action.sa_flags = (int) (SA_SIGINFO | SA_ONSTACK | SA_RESETHAND);
    // No extra signals are blocked while the handler runs.
    sigemptyset (&action.sa_mask);

    for (size_t i = 0; i < std::size (fatalSignals); ++i)
        sigaction (fatalSignals[i], &action, &previous[i]);

    installed = 1;
    return true;
}

void CrashReporter::uninstall()
{
    // Calling it when nothing is installed does nothing, so repeated calls cause no harm.
    if (installed == 0)
        return;

    for (size_t i = 0; i < std::size (fatalSignals); ++i)
        sigaction (fatalSignals[i], &previous[i], nullptr);

    installed = 0;
}

bool CrashReporter::isInstalled() noexcept { return installed != 0; }

void CrashReporter::setAudioDevice (const juce::String& name, double sampleRate, int bufferSize)
{
    // The sample rate is printed with no decimals, so 44100.0 becomes "44100".
    copyInto (audioText, sizeof (audioText), "Audio device: " + name + "\nSample rate: " + juce::String (sampleRate, 0) + "\nBuffer size: " + juce::String (bufferSize) + "\n");
}

void CrashReporter::setShuttingDown (bool value) noexcept { shuttingDown = value ? 1 : 0; }

// Newlines become spaces so the breadcrumb stays on its one line of the report.
void CrashReporter::leaveBreadcrumb (const juce::String& text) { copyInto (breadcrumb, sizeof (breadcrumb), text.replaceCharacter ('\n', ' ')); }

// Before install the path buffer is empty, so the file returned has an empty path.
juce::File CrashReporter::getReportFile() { return juce::File (juce::String (juce::CharPointer_UTF8 (reportPath))); }

juce::Array<juce::File> CrashReporter::findReportsSince (const juce::File& logDir, juce::Time since)
{
    juce::Array<juce::File> reports;
    // Only files directly in the folder that match crash-*.txt and were modified strictly after
    // since are kept.
    for (const auto& entry : juce::RangedDirectoryIterator (logDir, false, "crash-*.txt", juce::File::findFiles))
        if (entry.getModificationTime() > since)
            reports.add (entry.getFile());

    // Sorted by ascending modification time, which puts the newest report last.
    std::sort (reports.begin(), reports.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getLastModificationTime() < b.getLastModificationTime(); });
    return reports;
}
} // namespace common::crash
