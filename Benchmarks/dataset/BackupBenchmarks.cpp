// Backup and restore of a full device set: 15 banks holding 16 s of slot
// audio each (60 slot WAVs of 4 s, about 138 MB). Compare with
// Benchmarks/dataset/compare_with_zip.sh, which times zip -9 -r and unzip on
// the same files.

#include "BenchmarkDataSet.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace padkit::dataset;

/** The full device set, with a saved collection and a backup package of it. */
struct FullDataSet : bench::FullDeviceSet
{
    FullDataSet()
        : FullDeviceSet ("zento8-backup-bench")
    {
        dataSet->getBankCollection()->saveIfNeeded();
        dataSet->saveToProjectPackage (package, nullptr);
    }

    const juce::File package = root.getChildFile ("backup.zip");
};

FullDataSet& fullDataSet()
{
    static FullDataSet instance;
    return instance;
}

void BM_BackupFullDataSet (benchmark::State& state)
{
    auto& data = fullDataSet();
    const auto target = data.root.getChildFile ("bench.zip");
    SilentTaskProgress progress;

    for (auto _ : state)
        if (data.dataSet->saveToProjectPackage (target, progress).failed())
            state.SkipWithError ("backup failed");

    state.SetBytesProcessed (state.iterations() * bench::FullDeviceSet::bytesOfAllSlots());
    state.counters["package_MB"] = (double) target.getSize() / 1.0e6;
}

void BM_RestoreFullDataSet (benchmark::State& state)
{
    auto& data = fullDataSet();
    SilentTaskProgress progress;

    for (auto _ : state)
        if (data.dataSet->restoreFromProjectPackage (data.package, progress).failed())
            state.SkipWithError ("restore failed");

    state.SetBytesProcessed (state.iterations() * bench::FullDeviceSet::bytesOfAllSlots());
}
} // namespace

BENCHMARK (BM_BackupFullDataSet)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK (BM_RestoreFullDataSet)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
