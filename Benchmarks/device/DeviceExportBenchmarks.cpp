// Export of a full device set: 15 banks of four 4-second slot WAVs (16 s per
// bank, about 138 MB), half of the slots trimmed, against `cp -r` of the same
// WAV files into an empty folder. Both write into a fresh folder each time.
// compare_with_cp.sh times the whole `zento8 export` process against cp.

#include "common/AppConstants.h"
#include "padkit/dataset/PdkDataSet.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using namespace padkit::dataset;

constexpr int framesPerSlot = 96000 * 4;
constexpr juce::int64 bytesOfAllSlots = 60LL * framesPerSlot * 6;

class NoProgress final : public TaskProgress
{
public:
    bool shouldCancel() override { return false; }
    void setProgress (double) override {}
};

juce::File writeSlotWav (const juce::File& file, int seed)
{
    juce::AudioBuffer<float> buffer (2, framesPerSlot);
    juce::Random random (seed);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < framesPerSlot; ++i)
            buffer.setSample (c, i, 0.5f * std::sin ((float) i * 0.003f * (float) (seed + 1)) + 0.01f * random.nextFloat());

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 96000.0, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, framesPerSlot);
    return file;
}

struct DeviceSet
{
    DeviceSet()
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zento8-device-bench");
        root.deleteRecursively();
        root.createDirectory();
        common::AppConstants::overrideProjectDir (root.getChildFile ("project"));

        dataSet = PdkDataSet::createInstance();
        const auto scratch = root.getChildFile ("scratch");
        scratch.createDirectory();
        auto& banks = dataSet->getModel()->getBankList();

        for (int b = 0; b < banks.size(); ++b)
        {
            for (int s = 0; s < 4; ++s)
            {
                auto* slot = banks.getUnchecked (b)->getSlotList().getUnchecked (s);
                const auto source = writeSlotWav (scratch.getChildFile ("b" + juce::String (b) + "s" + juce::String (s) + ".wav"), b * 4 + s);
                slot->assignAudioFile (source, nullptr, true);
                source.deleteFile();

                // Half of the slots are trimmed by 10 ms at each end.
                if (s % 2 == 1)
                    slot->setSampleRange ({ 960, framesPerSlot - 960 });
            }
        }

        dataSet->getModel()->saveIfNeeded();
        samples = root.getChildFile ("project/model/samples");
    }

    ~DeviceSet()
    {
        dataSet.reset();

        if (std::getenv ("ZENTO_BENCH_KEEP_DATA") == nullptr)
            root.deleteRecursively();
    }

    juce::File root, samples;
    std::unique_ptr<PdkDataSet> dataSet;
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
    NoProgress progress;

    for (auto _ : state)
    {
        state.PauseTiming();
        drive.deleteRecursively();
        drive.createDirectory();
        state.ResumeTiming();

        if (data.dataSet->exportToDevice (drive, progress).failed())
            state.SkipWithError ("export failed");
    }

    state.SetBytesProcessed (state.iterations() * bytesOfAllSlots);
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

    state.SetBytesProcessed (state.iterations() * bytesOfAllSlots);
}
} // namespace

BENCHMARK (BM_ExportFullDeviceSet)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime();
BENCHMARK (BM_CpRecursiveOfTheSameWavs)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime();
