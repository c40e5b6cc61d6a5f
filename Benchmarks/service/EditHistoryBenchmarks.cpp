// What the undo history costs at its worst: the full device set and a full
// collection of banks whose slots carry the longest names, then 100 steps
// that each change two banks of both records. Reports the heap the history
// holds (measured by the allocator) beside its own count of the texts.

#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkBankCollection.h"
#include "padkit/dataset/PdkModel.h"
#include "padkit/service/EditHistory.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace
{
using namespace padkit::dataset;
using padkit::service::EditHistory;
using padkit::service::EditState;

size_t heapInUse()
{
    return (size_t) mallinfo2().uordblks;
}

/** A name of the given length in characters JSON escapes (\uXXXX). */
juce::String longName (int seed, int length)
{
    juce::String name;

    for (int i = 0; i < length; ++i)
        name << juce::String::charToString ((juce::juce_wchar) (0x4e00 + (seed * 31 + i) % 0x5000));

    return name;
}

juce::var slotJson (int seed)
{
    auto* slot = new juce::DynamicObject();
    juce::var json (slot);
    // File names are cut to 200 bytes, so about 66 such characters.
    slot->setProperty (JsonKey::fileName, longName (seed, 66) + ".wav");
    slot->setProperty (JsonKey::displayFileName, longName (seed, 66) + ".wav");
    slot->setProperty (JsonKey::originalFileName, longName (seed + 1, 85) + ".wav");
    slot->setProperty (JsonKey::slotName, longName (seed + 2, DeviceLimits::maxNameLength));
    slot->setProperty (JsonKey::startSample, 0);
    slot->setProperty (JsonKey::endSample, 96000 * 4);
    slot->setProperty (JsonKey::bpm, 12000);
    return json;
}

juce::var bankJson (int seed)
{
    juce::Array<juce::var> slots;

    for (int s = 0; s < DeviceLimits::numSlotsPerBank; ++s)
        slots.add (slotJson (seed * 8 + s));

    auto* bank = new juce::DynamicObject();
    juce::var json (bank);
    bank->setProperty (JsonKey::bankName, longName (seed, DeviceLimits::maxNameLength));
    bank->setProperty (JsonKey::slot, slots);
    return json;
}

juce::var recordJson (const char* key, int numBanks, int seed)
{
    juce::Array<juce::var> banks;

    for (int b = 0; b < numBanks; ++b)
        banks.add (bankJson (seed + b));

    auto* record = new juce::DynamicObject();
    juce::var json (record);
    record->setProperty (key, banks);
    return json;
}

void BM_HundredWorstUndoSteps (benchmark::State& state)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zento8-history-bench");
    size_t heapBytes = 0, countedBytes = 0;

    {
        auto model = PdkModel::createInstance();
        auto collection = PdkBankCollection::createInstance();
        collection->loadFromJsonFile (folder.getChildFile ("bankcollection/bankcollection.json"));
        model->loadFromJsonFile (folder.getChildFile ("model/model.json"));
        model->restoreFromJson (recordJson (JsonKey::bank, DeviceLimits::numBanks, 0));
        collection->restoreFromJson (recordJson (JsonKey::bankCollection, DeviceLimits::maxCollectionBanks, 1000));

        for (auto _ : state)
        {
            const auto heapBefore = heapInUse();
            {
                EditHistory history;
                auto before = EditState::capture (*model, collection.get(), 0, 0);

                for (int step = 0; step < EditHistory::maxSteps; ++step)
                {
                    // Two banks of each record get new content with every step.
                    for (int b = 0; b < 2; ++b)
                    {
                        model->getBankList().getUnchecked ((step + b) % DeviceLimits::numBanks)->loadFromJson (bankJson (5000 + step * 4 + b), folder.getChildFile ("model"));
                        (*collection)[(step + b) % collection->size()]->loadFromJson (bankJson (7000 + step * 4 + b), folder.getChildFile ("bankcollection"));
                    }

                    auto after = EditState::capture (*model, collection.get(), 0, 0);
                    history.add ({ "Edit", before, after });
                    before = std::move (after);
                }

                before = {};
                heapBytes = heapInUse() - heapBefore;
                countedBytes = history.getMemorySize();
                benchmark::DoNotOptimize (history.size());
            }
        }
    }

    state.counters["heap_MB"] = (double) heapBytes / 1.0e6;
    state.counters["counted_MB"] = (double) countedBytes / 1.0e6;
    folder.deleteRecursively();
}
} // namespace

BENCHMARK (BM_HundredWorstUndoSteps)->Unit (benchmark::kMillisecond)->Iterations (1);
