// Searching the sample pages by name while typing: 20 000 files in 200
// folders, read from the page cache (the tree is walked once before timing).
// The iteration time is until the first results are available to the page,
// which must stay under 100 ms; "whole_scan_ms" is until the search has read
// every folder (one match in the last folder read).

#include "padkit/browse/FileSearch.h"

#include <benchmark/benchmark.h>

namespace
{
struct SampleTree
{
    static constexpr int numFolders = 200, filesPerFolder = 100;

    SampleTree()
    {
        root.deleteRecursively();
        for (int f = 0; f < numFolders; ++f)
        {
            const auto folder = root.getChildFile ("Pack " + juce::String (f).paddedLeft ('0', 3)).getChildFile ("Drums");
            folder.createDirectory();
            for (int i = 0; i < filesPerFolder; ++i)
            {
                // One kick per folder; the one "Zebra" is in the last folder.
                const auto name = i == 0 ? juce::String ("Kick ") + juce::String (f)
                                         : (f == numFolders - 1 && i == 1 ? juce::String ("Zebra Hit") : "Snare " + juce::String (i));
                folder.getChildFile (name + ".wav").create();
            }
        }

        // Into the page cache, as a tree the user has browsed.
        for (const auto& entry : juce::RangedDirectoryIterator (root, true))
            juce::ignoreUnused (entry);
    }

    ~SampleTree() { root.deleteRecursively(); }

    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zento-bench-search");
};

double searchUntil (const SampleTree& tree, const juce::String& query, bool wholeScan)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    padkit::browse::FileSearch search ({ { tree.root }, query, 500 });

    while (true)
    {
        const auto found = ! search.takeNewResults().isEmpty();
        if ((found && ! wholeScan) || search.isFinished())
            break;
        juce::Thread::sleep (1);
    }

    return juce::Time::getMillisecondCounterHiRes() - start;
}

void BM_SampleSearchFirstResultsIn20000Files (benchmark::State& state)
{
    const SampleTree tree;
    double whole = 0.0;

    for (auto _ : state)
    {
        const auto ms = searchUntil (tree, "kick", false);
        state.SetIterationTime (ms / 1000.0);
    }

    for (int i = 0; i < 3; ++i)
        whole = juce::jmax (whole, searchUntil (tree, "zebra", true));

    state.counters["whole_scan_ms"] = whole;
}
} // namespace

BENCHMARK (BM_SampleSearchFirstResultsIn20000Files)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
