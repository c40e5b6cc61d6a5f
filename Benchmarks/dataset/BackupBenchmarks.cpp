// Backup and restore of a full device set: 15 banks holding 16 s of slot
// audio each (60 slot WAVs of 4 s, about 138 MB). Compare with
// Benchmarks/dataset/compare_with_zip.sh, which times zip -9 -r and unzip on
// the same files.

#include "common/AppConstants.h"
#include "padkit/dataset/PdkDataSet.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using namespace padkit::dataset;

class NoProgress final : public TaskProgress
{
public:
    bool shouldCancel() override { return false; }
    void setProgress (double) override {}
};

/** Audio-like content (two tones and a little noise), so compression works as on real samples. */
juce::File writeSlotWav (const juce::File& file, int numFrames, int seed)
{
    juce::AudioBuffer<float> buffer (2, numFrames);
    juce::Random random (seed);
    const auto f1 = 0.002f + 0.0005f * (float) seed, f2 = 0.013f + 0.0003f * (float) seed;

    for (int i = 0; i < numFrames; ++i)
    {
        const auto s = 0.4f * std::sin ((float) i * f1) + 0.2f * std::sin ((float) i * f2);
        buffer.setSample (0, i, s + 0.01f * random.nextFloat());
        buffer.setSample (1, i, s * 0.8f + 0.01f * random.nextFloat());
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 96000.0, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, numFrames);
    return file;
}

/** One data set for all benchmarks, made on first use. */
struct FullDataSet
{
    FullDataSet()
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zento8-backup-bench");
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
                const auto source = writeSlotWav (scratch.getChildFile ("b" + juce::String (b) + "s" + juce::String (s) + ".wav"), 96000 * 4, b * 4 + s);
                banks.getUnchecked (b)->getSlotList().getUnchecked (s)->assignAudioFile (source, nullptr, true);
                source.deleteFile();
            }
        }

        dataSet->getModel()->saveIfNeeded();
        dataSet->getBankCollection()->saveIfNeeded();

        package = root.getChildFile ("backup.zip");
        dataSet->saveToProjectPackage (package, nullptr);
    }

    ~FullDataSet()
    {
        dataSet.reset();

        // compare_with_zip.sh reuses the data set when asked to keep it.
        if (std::getenv ("ZENTO_BENCH_KEEP_DATA") == nullptr)
            root.deleteRecursively();
    }

    juce::File root, package;
    std::unique_ptr<PdkDataSet> dataSet;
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
    NoProgress progress;

    for (auto _ : state)
        if (data.dataSet->saveToProjectPackage (target, progress).failed())
            state.SkipWithError ("backup failed");

    state.SetBytesProcessed (state.iterations() * (juce::int64) 138240000);
    state.counters["package_MB"] = (double) target.getSize() / 1.0e6;
}

void BM_RestoreFullDataSet (benchmark::State& state)
{
    auto& data = fullDataSet();
    NoProgress progress;

    for (auto _ : state)
        if (data.dataSet->restoreFromProjectPackage (data.package, progress).failed())
            state.SkipWithError ("restore failed");

    state.SetBytesProcessed (state.iterations() * (juce::int64) 138240000);
}
} // namespace

BENCHMARK (BM_BackupFullDataSet)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK (BM_RestoreFullDataSet)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
