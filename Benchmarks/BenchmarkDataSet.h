#pragma once

#include "BenchmarkRun.h"
#include "common/AppConstants.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkDataSet.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace bench
{
/** A full device set: 15 banks of four 4-second slot WAVs (96 kHz, 24 bits,
    16 s per bank, about 138 MB; 0.1 s slots in a smoke run), in a fresh
    folder of its own. The folder is kept when ZENTO_BENCH_KEEP_DATA is set,
    for the scripts that compare whole processes on the same files. */
class FullDeviceSet
{
public:
    using DeviceLimits = padkit::dataset::DeviceLimits;

    // Every bank exactly at the longest time it may hold.
    static int framesPerSlot() { return bench::BenchmarkRun::scaled (96000 * (int) (DeviceLimits::maxBankTimeSec / DeviceLimits::numSlotsPerBank), 9600); }
    static juce::int64 bytesOfAllSlots() { return (juce::int64) DeviceLimits::numSlotsOnDevice * framesPerSlot() * 6; }

    explicit FullDeviceSet (const juce::String& folderName)
        : folder (folderName)
    {
        common::AppConstants::overrideProjectDir (root.getChildFile ("project"));

        dataSet = padkit::dataset::PdkDataSet::createInstance();
        const auto scratch = root.getChildFile ("scratch");
        scratch.createDirectory();

        auto& banks = dataSet->getModel()->getBankList();

        for (int b = 0; b < banks.size(); ++b)
        {
            for (int s = 0; s < DeviceLimits::numSlotsPerBank; ++s)
            {
                const auto source = writeSlotWav (scratch.getChildFile ("b" + juce::String (b) + "s" + juce::String (s) + ".wav"), b * DeviceLimits::numSlotsPerBank + s);
                if (! banks.getUnchecked (b)->getSlotList().getUnchecked (s)->assignAudioFile (source, nullptr, true))
                    failSetUp ("cannot assign " + source.getFullPathName());

                source.deleteFile();
            }
        }

        dataSet->getModel()->saveIfNeeded();
    }

    ~FullDeviceSet()
    {
        dataSet.reset();
    }

    juce::File getSamplesFolder() const { return root.getChildFile ("project/model/samples"); }

    const bench::ScratchFolder folder;
    const juce::File root = folder.root;
    std::unique_ptr<padkit::dataset::PdkDataSet> dataSet;

private:
    /** Audio-like content (two tones and a little noise), so compression works as on real samples. */
    static juce::File writeSlotWav (const juce::File& file, int seed)
    {
        juce::AudioBuffer<float> buffer (2, framesPerSlot());
        juce::Random random (seed);
        const auto f1 = 0.002f + 0.0005f * (float) seed, f2 = 0.013f + 0.0003f * (float) seed;

        for (int i = 0; i < framesPerSlot(); ++i)
        {
            const auto v = 0.4f * std::sin ((float) i * f1) + 0.2f * std::sin ((float) i * f2);
            buffer.setSample (0, i, v + 0.01f * random.nextFloat());
            buffer.setSample (1, i, v * 0.8f + 0.01f * random.nextFloat());
        }

        return bench::writeWav (file, buffer, 96000.0, 24);
    }

    JUCE_DECLARE_NON_COPYABLE (FullDeviceSet)
};
} // namespace bench
