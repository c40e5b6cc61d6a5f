// The waveform of the longest slot a user can have: 30 minutes of 96 kHz,
// 24-bit stereo (about 1 GB), written into a fresh folder at start.
//
// BM_ReduceThirtyMinuteSlot times the whole background reduction (set the
// source, wait until fully loaded) and, in the same iteration, a plain read
// loop over the same file from the page cache, as `cat` does it, and `cat`
// itself; the counters "ratio" (reduction / plain read) and "ratio_to_cat"
// compare them.
// BM_RepaintWaveformView times full repaints of the view into an image at
// several zooms, each after a one-pixel scroll so that nothing is reused
// (counter "median_ms").
// The goals of these figures are in Benchmarks/goals.tsv.

#include "BenchmarkRun.h"
#include "padkit/slot_detail/AudioThumbnail.h"
#include "padkit/slot_detail/AudioThumbnailComponent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using padkit::slot_detail::AudioThumbnail;
using padkit::slot_detail::AudioThumbnailComponent;
using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 96000.0;

class ThirtyMinuteSlot
{
public:
    ThirtyMinuteSlot() { write(); }

    // A smoke run makes 20 seconds instead of 30 minutes.
    const juce::int64 numFrames = (juce::int64) (bench::BenchmarkRun::scaled (30.0 * 60.0, 20.0) * sampleRate);
    const bench::ScratchFolder folder{ "zento8-waveform-bench" };
    const juce::File file{ folder.root.getChildFile ("slot-30min.wav") };

private:
    // A tone whose level changes every second, quieter on the right.
    void write() const
    {
        auto writer = bench::createWavWriter (file, sampleRate, 2, 24);

        const int second = (int) sampleRate;
        juce::AudioBuffer<float> tone (2, second), block (2, second);

        for (int i = 0; i < second; ++i)
        {
            const auto s = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / sampleRate);
            tone.setSample (0, i, s);
            tone.setSample (1, i, 0.5f * s);
        }

        for (juce::int64 done = 0; done < numFrames; done += second)
        {
            const auto level = 0.2f + 0.8f * (float) std::abs (std::sin ((double) done / sampleRate * 0.37));

            for (int ch = 0; ch < 2; ++ch)
            {
                block.copyFrom (ch, 0, tone, ch, 0, second);
                block.applyGain (ch, 0, second, level);
            }

            if (! writer->writeFromAudioSampleBuffer (block, 0, (int) juce::jmin ((juce::int64) second, numFrames - done)))
                bench::failSetUp ("cannot write " + file.getFullPathName());
        }

        if (! writer->flush())
            bench::failSetUp ("cannot write " + file.getFullPathName());
    }
};

ThirtyMinuteSlot& slot()
{
    static ThirtyMinuteSlot instance;
    return instance;
}

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** What `cat` does: read(2) into a 128 KiB buffer until the end. */
double plainReadSeconds (const juce::File& file)
{
    const auto start = Clock::now();
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);
    std::vector<char> buffer (128 * 1024);

    while (::read (fd, buffer.data(), buffer.size()) > 0)
    {
    }

    ::close (fd);
    return secondsSince (start);
}

long residentKilobytes()
{
    long pages = 0, resident = 0;

    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;

        std::fclose (statm);
    }

    return resident * (sysconf (_SC_PAGESIZE) / 1024);
}

void BM_ReduceThirtyMinuteSlot (benchmark::State& state)
{
    const auto& file = slot().file;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    plainReadSeconds (file); // into the page cache

    const auto cat = "cat " + file.getFullPathName().quoted() + " > /dev/null";
    double reduceTotal = 0.0, readTotal = 0.0, catTotal = 0.0;
    long peakGrowthKb = 0;

    for (auto _ : state)
    {
        readTotal += plainReadSeconds (file);

        const auto catStart = Clock::now();

        if (std::system (cat.toRawUTF8()) != 0)
            state.SkipWithError ("cat failed");

        catTotal += secondsSince (catStart);

        juce::AudioThumbnailCache cache (20);
        AudioThumbnail thumbnail (512, formats, cache);
        const auto residentBefore = residentKilobytes();
        const auto start = Clock::now();

        thumbnail.setSource (new juce::FileInputSource (file));

        while (! thumbnail.isFullyLoaded())
        {
            peakGrowthKb = std::max (peakGrowthKb, residentKilobytes() - residentBefore);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        reduceTotal += secondsSince (start);
    }

    state.counters["reduce_s"] = reduceTotal / (double) state.iterations();
    state.counters["plain_read_s"] = readTotal / (double) state.iterations();
    state.counters["cat_s"] = catTotal / (double) state.iterations();
    state.counters["ratio"] = reduceTotal / readTotal;
    state.counters["ratio_to_cat"] = reduceTotal / catTotal;
    state.counters["peak_rss_growth_MB"] = (double) peakGrowthKb / 1024.0;
    state.SetBytesProcessed (state.iterations() * slot().file.getSize());
}

void BM_RepaintWaveformView (benchmark::State& state)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::Slider zoomSlider;
    AudioThumbnailComponent view (formats, zoomSlider);
    view.setSize (720, 85);
    view.setURL (juce::URL (slot().file));
    const auto seconds = (double) slot().numFrames / sampleRate;
    view.setStartPosition (seconds * 60.0 / 1800.0);
    view.setEndPosition (seconds * 1500.0 / 1800.0);
    view.setBeat (32.0);

    while (! view.getThumbnail().isFullyLoaded())
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    // Power 0 is the whole file; the last steps end at the 0.4 s minimum,
    // where one pixel spans fewer frames than a thumbnail sample.
    const auto zoomSteps = (int) state.range (0);

    for (int i = 0; i < zoomSteps; ++i)
        view.zoomIn (360.0f);

    juce::Image image (juce::Image::RGB, view.getWidth(), view.getHeight(), false);
    std::vector<double> times;
    const auto pixel = view.getVisibleRange().getLength() / view.getWidth();
    const auto origin = view.getVisibleRange().getStart();

    for (auto _ : state)
    {
        view.scrollBarMoved (nullptr, origin + (times.size() % 2 == 0 ? pixel : 0.0));
        const auto start = Clock::now();
        {
            juce::Graphics g (image);
            view.paintEntireComponent (g, false);
        }
        times.push_back (secondsSince (start) * 1000.0);
    }

    std::nth_element (times.begin(), times.begin() + (long) times.size() / 2, times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["visible_s"] = view.getVisibleRange().getLength();
    state.counters["frames_per_pixel"] = view.getVisibleRange().getLength() * sampleRate / view.getWidth();
}
} // namespace

BENCHMARK (BM_ReduceThirtyMinuteSlot)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK (BM_RepaintWaveformView)->Unit (benchmark::kMillisecond)->Arg (0)->Arg (6)->Arg (9)->Arg (20)->Iterations (200)->UseRealTime();
