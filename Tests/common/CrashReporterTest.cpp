// The crash reporter in a child process that faults on purpose: the report
// lands in the log folder with the signal, the attributes and a backtrace,
// and the process still ends by its signal.

#include "common/crash/CrashReporter.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
// The child's own signal, not a shell's reading of it.
int runProbe (const juce::File& logDir, const char* how)
{
    const juce::String probe (ZENTO_CRASH_PROBE_BINARY);
    const auto dir = logDir.getFullPathName();
    char* argv[] = { const_cast<char*> (probe.toRawUTF8()), const_cast<char*> (dir.toRawUTF8()), const_cast<char*> (how), nullptr };
    // In a sanitizer build the sanitizer would take the fatal signals first;
    // the shipped program has none, so the probe runs without that.
    juce::StringArray environment;
    for (auto** e = environ; *e != nullptr; ++e)
        if (! juce::String (*e).startsWith ("ASAN_OPTIONS="))
            environment.add (*e);
    environment.add ("ASAN_OPTIONS=detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0:allow_user_segv_handler=1");
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back (const_cast<char*> (entry.toRawUTF8()));
    envp.push_back (nullptr);

    pid_t pid = 0;
    if (posix_spawn (&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    const auto status = test::waitForChild (pid, 60000);
    if (status < 0)
        return -1;
    return WIFSIGNALED (status) ? WTERMSIG (status) : 1000 + WEXITSTATUS (status);
}

TEST (CrashReporter, AFaultInAChildWritesAReportWithAttributesAndBacktraceAndTheSignalStillEndsIt)
{
    struct Case
    {
        const char* how;
        int signal;
        const char* name;
    };

    for (const auto& c : { Case{ "segv", SIGSEGV, "SIGSEGV" }, Case{ "abort", SIGABRT, "SIGABRT" } })
    {
        SCOPED_TRACE (c.how);
        test::ScopedTempDir logDir;
        const auto before = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (2);
        EXPECT_EQ (runProbe (logDir.get(), c.how), c.signal);

        const auto reports = common::crash::CrashReporter::findReportsSince (logDir.get(), before);
        ASSERT_EQ (reports.size(), 1);
        EXPECT_TRUE (reports[0].getFileName().startsWith ("crash-"));
        const auto text = reports[0].loadFileAsString();

        EXPECT_TRUE (text.startsWith ("Signal: " + juce::String (c.signal) + " (" + c.name + ")\n")) << text;
        for (const auto* attribute : { "Application: Probe 1.2.3.4567\n", "Hardware model: ", "CPU: ", "Cores: ", "GPU: ", "Audio device: Test Output\n", "Sample rate: 48000\n", "Buffer size: 512\n", "Running time: ", "Total running time: ", "Resumed from sleep: no\n", "Shutting down: 0\n", "Breadcrumb: about to fault\n" })
            EXPECT_TRUE (text.contains (attribute)) << attribute;

        const auto backtrace = juce::StringArray::fromLines (text.fromFirstOccurrenceOf ("Backtrace:\n", false, false).trim());
        EXPECT_GE (backtrace.size(), 3);
        EXPECT_TRUE (backtrace.joinIntoString ("\n").contains ("crash-probe")) << text;

        EXPECT_TRUE (common::crash::CrashReporter::findReportsSince (logDir.get(), reports[0].getLastModificationTime()).isEmpty());
    }
}
} // namespace
