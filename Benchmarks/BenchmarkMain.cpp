#include "BenchmarkRun.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace
{
/** The application's handling of X errors: the framework reports and ignores
    them in an application, but not in a program like this one, where Xlib's
    default handler ends the process (for example on a display without a
    window manager, whose atoms the window code asks for). */
int reportXError (Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, (int) sizeof (text));
    std::cerr << "zento8_benchmarks: X error " << text << " (request " << (int) event->request_code << "), ignored as the application does\n";
    return 0;
}

/** The chosen display reporter, counting the benchmarks that stopped with an
    error: a benchmark that could not measure fails the run instead of
    passing as a line of text. */
template <typename Reporter>
class ErrorCountingReporter : public Reporter
{
public:
    using Reporter::Reporter;

    void ReportRuns (const std::vector<benchmark::BenchmarkReporter::Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.error_occurred)
                failed.push_back (run.benchmark_name() + ": " + run.error_message);

        Reporter::ReportRuns (runs);
    }

    std::vector<std::string> failed;
};

template <typename Reporter, typename... Args>
int runWith (Args... args)
{
    ErrorCountingReporter<Reporter> reporter (args...);

    try
    {
        if (benchmark::RunSpecifiedBenchmarks (&reporter) == 0)
        {
            std::cerr << "zento8_benchmarks: no benchmark matched\n";
            return 1;
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "zento8_benchmarks: set-up failed: " << e.what() << "\n";
        return 1;
    }

    for (const auto& failure : reporter.failed)
        std::cerr << "zento8_benchmarks: " << failure << "\n";

    return reporter.failed.empty() ? 0 : 1;
}

std::string requestedFormat (int argc, char** argv)
{
    constexpr const char* option = "--benchmark_format=";

    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], option, std::strlen (option)) == 0)
            return argv[i] + std::strlen (option);

    return "console";
}
} // namespace

int main (int argc, char** argv)
{
    // Before the framework opens the display, as it does in an application.
    XInitThreads();
    XSetErrorHandler (reportXError);

    // Records and readers need the framework's message manager. It is never
    // shut down: the benchmarks keep their data sets in function statics,
    // which are destroyed after main returns and still use it.
    static auto* framework = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (framework);

    bench::BenchmarkRun::takeOwnArguments (argc, argv);
    const auto format = requestedFormat (argc, argv);
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    int status = 1;

    if (format == "json")
        status = runWith<benchmark::JSONReporter>();
    else if (format == "console")
        status = runWith<benchmark::ConsoleReporter> (isatty (STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None);
    else
        std::cerr << "zento8_benchmarks: --benchmark_format must be console or json\n";

    benchmark::Shutdown();
    return status;
}
