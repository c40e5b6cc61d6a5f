/*
 * Finds the span from the first to the last frame whose magnitude on any channel exceeds a
 * threshold, then moves each end out to a nearby zero crossing from ZeroCrossingFinder. The buffer
 * overload scans in memory; the file overload scans forward block by block for the first audible
 * frame, backward for the last, then rereads only a small window around each end for the crossing
 * search. Both return a half-open range whose end is one past the kept audio.
 */
#include "common/analysis/SilenceTrimmer.h"

#include "common/analysis/AnalysisSource.h"
#include "common/analysis/ZeroCrossingFinder.h"

#include <cmath>

namespace common::analysis
{
bool SilenceTrimmer::isAudible (const juce::AudioBuffer<float>& buffer, int frame, float threshold) noexcept
{
    // Strictly greater: a frame exactly at the threshold counts as silent.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        if (std::abs (buffer.getSample (ch, frame)) > threshold)
            return true;

    return false;
}

float SilenceTrimmer::thresholdGain (float thresholdDb) noexcept
{
    // Not a number counts as the default; anything from -100 dB down lets every non-zero frame through.
    return juce::Decibels::decibelsToGain (std::isnan (thresholdDb) ? defaultThresholdDb : juce::jmin (0.0f, thresholdDb));
}

std::optional<juce::Range<juce::int64>> SilenceTrimmer::findAudibleRange (const juce::AudioBuffer<float>& buffer, double sampleRate, float thresholdDb)
{
    const auto threshold = thresholdGain (thresholdDb);
    const auto numFrames = buffer.getNumSamples();
    auto first = 0;

    while (first < numFrames && ! isAudible (buffer, first, threshold))
        ++first;

    if (first == numFrames)
        return std::nullopt;

    auto last = numFrames - 1;

    // No bound check is needed: frame first is audible, so the scan stops there at the latest.
    while (! isAudible (buffer, last, threshold))
        --last;

    // Example: at 44100 Hz, 0.01 s gives 441 frames of search at each end; a negative rate gives
    // 0.
    const auto search = (int) std::ceil (crossingSearchSeconds * juce::jmax (0.0, sampleRate));
    const auto start = ZeroCrossingFinder::findAtOrBefore (buffer, first, first - search).value_or (first);
    // Without a crossing, start stays at first and end at last + 1, the exclusive end.
    const auto end = ZeroCrossingFinder::findAfter (buffer, last, last + search).value_or (last + 1);
    return juce::Range<juce::int64> (start, end);
}

std::optional<juce::Range<juce::int64>> SilenceTrimmer::findAudibleRange (const juce::File& file, float thresholdDb)
{
    const auto source = AnalysisSource::open (file);

    if (source == nullptr)
        return std::nullopt;

    const auto threshold = thresholdGain (thresholdDb);
    const auto length = source->getLengthInFrames();
    const auto block = AnalysisSource::blockFrames;
    juce::AudioBuffer<float> buffer;

    std::optional<juce::int64> first, last;

    // Stops at the first block that holds an audible frame.
    for (juce::int64 pos = 0; pos < length && ! first; pos += block)
    {
        source->read (pos, (int) juce::jmin<juce::int64> (block, length - pos), buffer);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (isAudible (buffer, i, threshold))
            {
                first = pos + i;
                break;
            }
    }

    if (! first)
        return std::nullopt;

    // The lowest block starts at first, which is audible, so last is always found.
    for (auto end = length; end > *first && ! last; end -= block)
    {
        const auto pos = juce::jmax (*first, end - block);
        source->read (pos, (int) (end - pos), buffer);

        for (int i = buffer.getNumSamples(); --i >= 0;)
            if (isAudible (buffer, i, threshold))
            {
                last = pos + i;
                break;
            }
    }

    // Only the frames around each end are read again, with one frame more
    // before them: a crossing is judged with the frame before it.
    const auto search = (int) std::ceil (crossingSearchSeconds * source->getSampleRate());
    // Example: first 100, search 441, window 443: frames -343 to 100 are read (before 0 as
    // silence), first lands at index 443, and the limit 344 stops the search at file frame 1.
    const auto window = search + 2;

    source->read (*first - window, window + 1, buffer);
    const auto before = ZeroCrossingFinder::findAtOrBefore (buffer, window, (int) juce::jmax<juce::int64> (window - search, window - *first + 1));
    // Adding *first - window turns the buffer index back into a file frame.
    const auto start = before ? *first - window + *before : *first;

    const auto lastFrame = last.value_or (*first);
    source->read (lastFrame, window, buffer);
    // Index 0 is lastFrame; the limit keeps the search inside the file's last frame.
    const auto after = ZeroCrossingFinder::findAfter (buffer, 0, (int) juce::jmin<juce::int64> (search, length - 1 - lastFrame));
    const auto end = after ? lastFrame + *after : lastFrame + 1;

    return juce::Range<juce::int64> (start, end);
}
} // namespace common::analysis
