// How often the tempo estimate is right: drum loops synthesised at 20 tempi
// from 70 to 180 BPM in four patterns (four on the floor, breakbeat, swung
// hi-hats, sparse with a silent lead-in), four bars each at 44.1 kHz. An
// estimate counts when it lies within 0.5 BPM of the tempo, or of its double
// or half (counted apart). Prints the table of estimates; the goal is in
// Benchmarks/goals.tsv.

#include "BenchmarkRun.h"
#include "common/analysis/TempoEstimator.h"

#include "../../Tests/support/SynthesizedLoops.h"

#include <benchmark/benchmark.h>
#include <iostream>

namespace
{
using namespace test::loops;

void BM_TempoEstimateOfSynthesisedLoops (benchmark::State& state)
{
    constexpr double rate = 44100.0;
    const auto numTempi = bench::BenchmarkRun::scaled (20, 3);
    const auto bars = bench::BenchmarkRun::scaled (4, 2);
    int exact = 0, octave = 0, total = 0;
    double seconds = 0.0;

    for (auto _ : state)
    {
        exact = octave = total = 0;
        seconds = 0.0;
        juce::String table ("tempo estimates (~ double or half, ! wrong):\n");

        for (const auto pattern : { Pattern::fourOnTheFloor, Pattern::breakbeat, Pattern::swungHats, Pattern::sparseLeadIn })
        {
            table << juce::String (nameOf (pattern)).paddedRight (' ', 18);

            for (int i = 0; i < numTempi; ++i)
            {
                const auto bpm = 70.0 + i * 110.0 / juce::jmax (1, numTempi - 1);
                const auto loop = makeLoop (pattern, bpm, bars, rate);

                const auto started = juce::Time::getMillisecondCounterHiRes();
                const auto estimate = common::analysis::TempoEstimator::estimate (loop.data(), (int) loop.size(), rate);
                seconds += (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

                const auto match = estimate ? matchOf (*estimate, bpm) : Match::wrong;
                exact += match == Match::exact;
                octave += match == Match::doubled || match == Match::halved;
                ++total;

                table << " " << juce::String (bpm, 2) << ":" << (estimate ? juce::String (*estimate, 2) : juce::String ("none"))
                      << (match == Match::exact ? " " : (match == Match::wrong ? "!" : "~"));
            }

            table << "\n";
        }

        std::cerr << table;
    }

    state.counters["within_pct"] = 100.0 * (exact + octave) / juce::jmax (1, total);
    state.counters["exact_pct"] = 100.0 * exact / juce::jmax (1, total);
    state.counters["octave_pct"] = 100.0 * octave / juce::jmax (1, total);
    state.counters["ms_per_loop"] = 1000.0 * seconds / juce::jmax (1, total);
}
} // namespace

BENCHMARK (BM_TempoEstimateOfSynthesisedLoops)->Unit (benchmark::kMillisecond)->Iterations (1);
