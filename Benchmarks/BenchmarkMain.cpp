#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // Records and readers need the framework's message manager. It is never
    // shut down: the benchmarks keep their data sets in function statics,
    // which are destroyed after main returns and still use it.
    new juce::ScopedJuceInitialiser_GUI();

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
