// Export of a full device set: 15 banks of four 4-second slot WAVs (16 s per
// bank, about 138 MB), half of the slots trimmed, against `cp -r` of the same
// WAV files into an empty folder. Both write into a fresh folder each time.
// compare_with_cp.sh times the whole `zento8 export` process against cp.

#include "BenchmarkDataSet.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace padkit::dataset;
using bench::FullDeviceSet;

/** The full device set with half of the slots trimmed by 10 ms at each end. */
struct DeviceSet : FullDeviceSet
{
    DeviceSet()
        : FullDeviceSet ("zento8-device-bench")
    {
        for (auto* bank : dataSet->getModel()->getBankList())
            for (int s = 1; s < DeviceLimits::numSlotsPerBank; s += 2)
                bank->getSlotList().getUnchecked (s)->setSampleRange ({ 960, framesPerSlot() - 960 });

        dataSet->getModel()->saveIfNeeded();
    }

    const juce::File samples = getSamplesFolder();
};

DeviceSet& deviceSet()
{
    static DeviceSet instance;
    return instance;
}

void BM_ExportFullDeviceSet (benchmark::State& state)
{
    auto& data = deviceSet();
    const auto drive = data.root.getChildFile ("drive");
    SilentTaskProgress progress;

    for (auto _ : state)
    {
        state.PauseTiming();
        drive.deleteRecursively();
        drive.createDirectory();
        state.ResumeTiming();

        if (data.dataSet->exportToDevice (drive, progress).failed())
            state.SkipWithError ("export failed");
    }

    state.SetBytesProcessed (state.iterations() * FullDeviceSet::bytesOfAllSlots());
}

void BM_CpRecursiveOfTheSameWavs (benchmark::State& state)
{
    auto& data = deviceSet();
    const auto target = data.root.getChildFile ("cp-target");
    // The export syncs the drive before it reports completion; so does this.
    const auto command = "cp -r " + data.samples.getFullPathName().quoted() + " " + target.getFullPathName().quoted()
                         + " && sync -f " + target.getFullPathName().quoted();

    for (auto _ : state)
    {
        state.PauseTiming();
        target.deleteRecursively();
        state.ResumeTiming();

        if (std::system (command.toRawUTF8()) != 0)
            state.SkipWithError ("cp failed");
    }

    state.SetBytesProcessed (state.iterations() * FullDeviceSet::bytesOfAllSlots());
}
} // namespace

BENCHMARK (BM_ExportFullDeviceSet)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime();
BENCHMARK (BM_CpRecursiveOfTheSameWavs)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime();
