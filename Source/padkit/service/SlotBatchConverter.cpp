/*
 * Turns audio sources into prepared slot audio, one item at a time or as a batch. convert() opens
 * the item's file through its target slot, checks its length with checkLength() and prepares the
 * audio, leaving a result code on the item. run() starts worker threads that pull item indices
 * from a shared atomic counter. The calling thread meanwhile polls the progress, both to report it
 * and to pass on a cancellation.
 */
#include "padkit/service/SlotBatchConverter.h"

#include "padkit/dataset/DeviceLimits.h"

#include <atomic>
#include <thread>

namespace padkit::service
{
SlotBatchConverter::SlotBatchConverter (std::vector<Item> itemsIn)
    : items (std::move (itemsIn))
{
}

ErrorCode SlotBatchConverter::checkLength (const common::AudioFileTools::SourceProfile& profile)
{
    using Limits = padkit::dataset::DeviceLimits;
    // A profile with no sample rate counts as zero length instead of being divided by zero.
    const auto duration = profile.sampleRate > 0.0 ? (double) profile.length / profile.sampleRate : 0.0;

    if (duration > Limits::maxAudioSec)
        return ErrorCode::AudioTooLong;

    if (duration < Limits::minAudioSec)
        return ErrorCode::AudioTooShort;

    return ErrorCode::None;
}

void SlotBatchConverter::convert (Item& item)
{
    // Marked first, so an item that fails at any step still counts as attempted.
    item.attempted = true;

    if (item.target == nullptr)
    {
        item.code = ErrorCode::Unspecified;
        return;
    }

    auto reader = item.target->tryToOpenAudioFile (item.file, &item.profile);

    if (reader == nullptr)
    {
        item.code = ErrorCode::UnsupportedFormat;
        return;
    }

    // A source outside the length limits stops here, before any conversion work.
    item.code = checkLength (item.profile);

    if (item.code != ErrorCode::None)
        return;

    if (! item.target->prepareAudioFile (std::move (reader), item.file, item.profile, false, item.prepared))
        item.code = ErrorCode::Unspecified;
}

void SlotBatchConverter::run (padkit::dataset::TaskProgress& progress, int maxThreads)
{
    const auto total = (int) items.size();
    std::atomic<int> next{ 0 }, finished{ 0 };
    std::atomic<bool> stop{ false };

    auto work = [&]
    {
        for (;;)
        {
            if (stop.load())
                return;

            // fetch_add gives each index to exactly one thread, so no item is converted twice.
            const auto index = next.fetch_add (1);

            if (index >= total)
                return;

            convert (items[(size_t) index]);
            // Counted after the item is done, so the watcher's ratio counts finished items only,
            // not started ones.
            ++finished;
        }
    };

    std::vector<std::thread> threads;
    // The thread count is kept between 1 and the number of items; e.g. 3 items with maxThreads 8
    // start 3 threads, and 0 items start one thread that returns at once.
    const auto numThreads = juce::jlimit (1, juce::jmax (1, total), maxThreads);

    for (int i = 0; i < numThreads; ++i)
        threads.emplace_back (work);

    // This thread only watches: it reports progress and passes a
    // cancellation on, so the conversions never wait for it.
    while (finished.load() < total && ! stop.load())
    {
        // Once stop is set, workers finish their current item and take no new one; the loop then
        // ends.
        if (progress.shouldCancel())
            stop = true;
        else
            progress.setProgress (total > 0 ? (double) finished.load() / (double) total : 1.0);

        // The loop sleeps only while work remains, so the last check does not wait another 20 ms.
        if (finished.load() < total)
            juce::Thread::sleep (20);
    }

    // Joining before returning keeps the items and the local counters alive for as long as any
    // worker uses them.
    for (auto& thread : threads)
        thread.join();

    // After a cancellation the progress is left where it stood rather than shown as complete.
    if (! stop.load())
        progress.setProgress (1.0);
}
} // namespace padkit::service
