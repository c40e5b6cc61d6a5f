#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace padkit::browse
{
/** Finds audio files by name below a few folders, on a thread of its own.

    Folders are read breadth first (shallow matches come first), hidden
    entries and links to folders are skipped, and the search stops at a
    result limit. A new query means a new search: deleting this object stops
    the thread within one directory entry.

    Thread contract: construction, takeNewResults() and destruction on one
    thread (the message thread in the editor); the results are handed over
    under a lock; the finished flag is atomic. */
class FileSearch : private juce::Thread
{
public:
    struct Options
    {
        juce::Array<juce::File> roots;
        juce::String query;
        int maxResults = 500;
    };

    explicit FileSearch (Options options);
    ~FileSearch() override;

    /** The results found since the last call, in the order found. */
    juce::Array<juce::File> takeNewResults();

    bool isFinished() const noexcept { return finished.load(); }
    bool reachedLimit() const noexcept { return limitReached.load(); }

    /** The roots without those inside another root (home holds music). */
    static juce::Array<juce::File> withoutNestedRoots (const juce::Array<juce::File>& roots);

private:
    const Options options;
    const juce::String foldedQuery;
    juce::CriticalSection lock;
    juce::Array<juce::File> pending;
    std::atomic<bool> finished{ false }, limitReached{ false };

    void run() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileSearch)
};
} // namespace padkit::browse
