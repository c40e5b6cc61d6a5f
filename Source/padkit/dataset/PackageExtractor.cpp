/*
 * Extracts a package's entries with a small pool of worker threads fed by the calling thread. The
 * caller hands entry indices one at a time to a shared queue, waiting while every worker is busy,
 * and between entries it polls for a cancel and reports progress. Each worker pops an index,
 * inflates that entry outside the lock and records any failure. One mutex and one condition
 * variable guard the queue, the busy count and the failed and closed flags. Setting closed and
 * joining the workers ends the run.
 */
#include "padkit/dataset/PackageExtractor.h"

#include "common/CheckedFileWriter.h"
#include "padkit/dataset/ZipFileUncompressEntry.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace padkit::dataset
{
namespace
{
    // More workers than this gain nothing on one disk.
    constexpr unsigned maxWorkers = 4;

    // Backslashes become slashes before comparing, so two spellings of one path count as the same
    // name; any duplicate makes extractAll use a single worker.
    bool namesAreDistinct (const ZipPackageReader& zip)
    {
        std::set<juce::String> names;

        for (int i = 0; i < zip.getNumEntries(); ++i)
            if (! names.insert (zip.getEntry (i)->filename.replaceCharacter ('\\', '/')).second)
                return false;

        return true;
    }
} // namespace

juce::Result PackageExtractor::extractAll (const ZipPackageReader& zip, const juce::File& targetFolder, TaskProgress& progress)
{
    const auto numEntries = zip.getNumEntries();
    // Example: with 8 cores and distinct names, jlimit (1, 4, 8) gives 4 workers; a
    // hardware_concurrency() of 0 still gives 1.
    const auto numWorkers = namesAreDistinct (zip) ? (int) juce::jlimit (1u, maxWorkers, std::thread::hardware_concurrency()) : 1;

    std::mutex lock;
    std::condition_variable changed;
    std::deque<int> queue;
    int busy = 0;
    bool failed = false, closed = false;

    const auto work = [&]
    {
        // Lives as long as the worker, so each file this thread writes is covered by the deferred
        // sync.
        const common::CheckedFileWriter::ScopedDeferredSync deferred;
        std::unique_lock<std::mutex> held (lock);

        for (;;)
        {
            // Wakes for work or for closing; once closed, a worker keeps draining any queued
            // indices and returns only when the queue is empty.
            changed.wait (held, [&]
                          { return closed || ! queue.empty(); });

            if (queue.empty())
                return;

            const auto index = queue.front();
            queue.pop_front();
            // The lock is released while inflating so the other workers and the feeding thread can
            // go on.
            held.unlock();

            const auto ok = ZipFileUncompressEntry (zip, index, targetFolder, true, false).wasOk();

            held.lock();
            failed = failed || ! ok;
            --busy;
            // notify_all wakes both the feeder waiting for a free slot and the idle workers.
            changed.notify_all();
        }
    };

    std::vector<std::thread> workers;

    // No more threads than entries; zero entries starts none.
    for (int i = 0; i < juce::jmin (numWorkers, numEntries); ++i)
        workers.emplace_back (work);

    auto result = juce::Result::ok();

    for (int i = 0; i < numEntries && result.wasOk(); ++i)
    {
        if (progress.shouldCancel())
        {
            result = juce::Result::fail (ErrorCancelled);
            break;
        }

        progress.setProgress ((double) i / (double) numEntries);

        std::unique_lock<std::mutex> held (lock);
        // busy counts queued plus running entries, so at most numWorkers indices are handed out at
        // once; a failure also ends the wait.
        changed.wait (held, [&]
                      { return failed || busy < numWorkers; });

        if (failed)
            break;

        queue.push_back (i);
        ++busy;
        changed.notify_all();
    }

    {
        const std::lock_guard<std::mutex> held (lock);

        // A cancel or a failure stops what has not started.
        if (result.failed() || failed)
            queue.clear();

        closed = true;
        changed.notify_all();
    }

    for (auto& worker : workers)
        worker.join();

    // A cancel keeps ErrorCancelled even when an entry also failed.
    if (result.wasOk() && failed)
        result = juce::Result::fail (ErrorCopy);

    return result;
}
} // namespace padkit::dataset
