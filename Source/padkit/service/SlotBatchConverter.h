#pragma once

#include "padkit/dataset/PdkSlot.h"
#include "padkit/dataset/TaskProgress.h"
#include "padkit/service/ErrorCode.h"

#include <vector>

namespace padkit::service
{
/** Converts several sources into slots at once, each on its own slot record,
    on a bounded number of threads.

    Threads: run() is called on one worker thread and returns when every item
    is done or, after a cancellation, when the items already started are done;
    the conversions run on threads of its own, at most one per core. Nothing
    here changes a slot: each item's WAV waits in the samples folder until the
    caller adopts it on the message thread (or deletes it). */
class SlotBatchConverter
{
public:
    struct Item
    {
        int slot = 0;
        juce::File file;
        padkit::dataset::PdkSlot::Ptr target;

        // Results, valid once run() has returned:
        bool attempted = false;
        ErrorCode code = ErrorCode::None;
        common::AudioFileTools::SourceProfile profile;
        padkit::dataset::PdkSlot::PreparedAudio prepared;
    };

    explicit SlotBatchConverter (std::vector<Item> items);

    /** Cancellation is polled through the progress; items not yet started
        then stay unattempted. */
    void run (padkit::dataset::TaskProgress& progress, int maxThreads = juce::SystemStats::getNumCpus());

    std::vector<Item>& getItems() noexcept { return items; }

    /** The rule a source's length must meet, the same for one file or many. */
    static ErrorCode checkLength (const common::AudioFileTools::SourceProfile& profile);

    /** Opens, checks and converts one item; any thread. */
    static void convert (Item& item);

private:
    std::vector<Item> items;

    JUCE_DECLARE_NON_COPYABLE (SlotBatchConverter)
};
} // namespace padkit::service
