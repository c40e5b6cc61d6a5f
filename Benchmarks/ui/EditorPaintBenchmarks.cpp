// The main window's drawing with every slot of the device filled: painting
// the whole 1280x800 window into an image, and what a click on another bank
// costs until the slot list and its pads are drawn again. Their goals are in
// Benchmarks/goals.tsv.

#include "BenchmarkRun.h"
#include "MainComponent.h"
#include "common/AppConstants.h"
#include "common/AppSettings.h"
#include "padkit/bank/BankView.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/service/PadkitService.h"
#include "padkit/slot/SlotView.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
using padkit::dataset::DeviceLimits;

/** The main window over a data set whose 60 slots all hold audio, with names
    long enough to need the marquee. */
struct FilledEditor
{
    FilledEditor()
    {
        common::AppConstants::overrideProjectDir (root.getChildFile ("project"));
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");

        main = std::make_unique<MainComponent>();
        main->setSize (1280, 800);

        const auto source = writeSource (root.getChildFile ("source.wav"));
        auto& service = main->getEditor().getService();

        for (int b = 0; b < DeviceLimits::numBanks; ++b)
        {
            service.selectBank (b);
            service.changeBankName (b, "Bank " + juce::String (b + 1) + " with a longer name than fits");

            for (int s = 0; s < DeviceLimits::numSlotsPerBank; ++s)
            {
                if (! service.assignAudioFile (s, source))
                    throw std::runtime_error ("could not fill the data set");

                service.changeSlotName (s, "Slot " + juce::String (b * DeviceLimits::numSlotsPerBank + s + 1) + " breakbeat with long name");
            }
        }

        service.selectBank (0);
        image = juce::Image (juce::Image::ARGB, main->getWidth(), main->getHeight(), true);
    }

    ~FilledEditor()
    {
        main.reset();
        common::AppSettingsSingleton::deleteInstance();
    }

    // One second of audio; a tenth in a smoke run, where the 60 conversions
    // would otherwise dominate.
    static juce::File writeSource (const juce::File& file)
    {
        juce::AudioBuffer<float> buffer (2, bench::BenchmarkRun::scaled (48000, 4800));
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.5f * std::sin ((float) i * (0.01f + 0.005f * (float) c)));

        return bench::writeWav (file, buffer, 48000.0, 16);
    }

    const bench::ScratchFolder folder{ "zento8-editor-bench" };
    const juce::File root = folder.root;
    std::unique_ptr<MainComponent> main;
    juce::Image image;
};

bool hasDisplay()
{
    // The window's dialogs measure the screen; without one they cannot be built.
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

FilledEditor& filledEditor()
{
    static FilledEditor instance;
    return instance;
}

void BM_PaintWholeWindow (benchmark::State& state)
{
    if (! hasDisplay())
        return state.SkipWithError ("needs an X display (run under Xvfb)");

    auto& editor = filledEditor();

    for (auto _ : state)
    {
        juce::Graphics g (editor.image);
        editor.main->paintEntireComponent (g, true);
    }
}

void BM_SelectBankAndRepaintSlots (benchmark::State& state)
{
    if (! hasDisplay())
        return state.SkipWithError ("needs an X display (run under Xvfb)");

    auto& editor = filledEditor();
    auto& padkit = editor.main->getEditor();
    auto& bankTable = padkit.getBankView()->getTable();
    auto* slotView = padkit.getSlotView();
    int bank = 0;

    for (auto _ : state)
    {
        // The click's own path: the table's selection runs the bank command,
        // the service pushes the bank's slots, then the slot area is drawn.
        bank = (bank + 1) % DeviceLimits::numBanks;
        bankTable.selectRow (bank);

        juce::Graphics g (editor.image);
        g.setOrigin (slotView->getScreenPosition() - editor.main->getScreenPosition());
        slotView->paintEntireComponent (g, true);
    }

    // The list must really show the last bank selected, or nothing was measured.
    const auto expected = "Slot " + juce::String (bank * DeviceLimits::numSlotsPerBank + 1) + " ";
    if (! slotView->getText (padkit::slot::SlotView::nameColumn, 0).startsWith (expected))
        state.SkipWithError ("the slot list did not follow the bank selection");
}
} // namespace

BENCHMARK (BM_PaintWholeWindow)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true)->ComputeStatistics ("max", [] (const std::vector<double>& v)
                                                                                                                                  { return *std::max_element (v.begin(), v.end()); });
BENCHMARK (BM_SelectBankAndRepaintSlots)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
