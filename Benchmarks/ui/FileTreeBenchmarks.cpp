// Opening a folder of 20 000 samples in a sample tree: the folder is read on
// the tree's thread and the rows arrive in batches on the message thread.
// The window stays responsive when no single batch holds the message thread
// for long: "longest_stall_ms" is the longest gap between two ticks of a 1 ms
// timer while the folder loads (its goal is in Benchmarks/goals.tsv); the
// iteration time is the whole load until sorted.

#include "BenchmarkRun.h"
#include "common/AudioFileTools.h"
#include "padkit/browse/FileListTreeItem.h"
#include "padkit/browse/FileTreeComponent.h"

#include <benchmark/benchmark.h>

namespace
{
struct BigFolder
{
    BigFolder()
    {
        if (! folder.createDirectory())
            bench::failSetUp ("cannot create " + folder.getFullPathName());

        for (int i = 0; i < numFiles; ++i)
            if (! folder.getChildFile ("Sample " + juce::String (numFiles - i).paddedLeft ('0', 5) + ".wav").create())
                bench::failSetUp ("cannot create the files in " + folder.getFullPathName());
    }

    // 200 files in a smoke run.
    const int numFiles = bench::BenchmarkRun::scaled (20000, 200);
    const bench::ScratchFolder scratch{ "zento8-filetree-bench" };
    const juce::File root = scratch.root;
    const juce::File folder = root.getChildFile ("Big");
};

/** Measures the longest gap between ticks while the message loop runs. */
struct StallMeter : juce::Timer
{
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (last > 0.0)
            longest = juce::jmax (longest, now - last);
        last = now;
    }

    double last = 0.0, longest = 0.0;
};

void BM_FileTreeOpensAFolderOf20000Files (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const BigFolder big;
    double longest = 0.0;

    for (auto _ : state)
    {
        juce::TimeSliceThread thread ("bench");
        juce::WildcardFileFilter filter (common::AudioFileTools::audioFilePattern, "*", {});
        juce::DirectoryContentsList list (&filter, thread);
        list.setDirectory (big.root, true, true);
        padkit::browse::FileTreeComponent tree (list);
        thread.startThread();

        auto pumpUntil = [] (const std::function<bool()>& done)
        {
            const auto end = juce::Time::getMillisecondCounter() + 60000;
            while (! done() && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        };

        pumpUntil ([&]
                   { return tree.findItem (big.folder) != nullptr && ! list.isStillLoading(); });

        StallMeter meter;
        meter.startTimer (1);
        tree.findItem (big.folder)->setOpen (true);
        pumpUntil ([&]
                   { return tree.findItem (big.folder)->getNumSubItems() == big.numFiles && ! tree.getScanner().isStillLoading(); });
        meter.stopTimer();
        longest = juce::jmax (longest, meter.longest);

        tree.deleteRootItem();
        thread.stopThread (2000);
    }

    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK (BM_FileTreeOpensAFolderOf20000Files)->Unit (benchmark::kMillisecond)->Iterations (2);
} // namespace
