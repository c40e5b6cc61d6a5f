#pragma once

#include "padkit/dataset/PdkDataSet.h"
#include "padkit/dataset/PdkSlot.h"

#include <juce_core/juce_core.h>

namespace test
{
/** Writes a WAV of pseudo-random (seeded) frames with the framework's writer. */
juce::File writeWav (const juce::File& file, int numFrames, double sampleRate = 96000.0, int numChannels = 2, int bitsPerSample = 24, int seed = 1);

/** Every file below the folder (relative path → content hash), to compare trees. */
juce::StringPairArray describeTree (const juce::File& folder);

/** Fills slot `slotIndex` of a bank from a freshly written WAV (copy mode). */
bool fillSlot (padkit::dataset::PdkSlot& slot, const juce::File& scratch, const juce::String& name, int numFrames, int seed);

/** A progress that never cancels, or cancels after a number of polls. */
class CountingProgress : public padkit::dataset::TaskProgress
{
public:
    explicit CountingProgress (int cancelAfterPolls = -1)
        : cancelAfter (cancelAfterPolls)
    {
    }

    bool shouldCancel() override
    {
        ++polls;
        return cancelAfter >= 0 && polls > cancelAfter;
    }

    void setProgress (double p) override
    {
        lastProgress = p;
        ++progressCalls;
    }

    int polls = 0, progressCalls = 0, cancelAfter;
    double lastProgress = -1.0;
};
} // namespace test
