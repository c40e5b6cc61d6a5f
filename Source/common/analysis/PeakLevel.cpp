#include "common/analysis/PeakLevel.h"

#include "common/analysis/AnalysisSource.h"

#include <cmath>

namespace common::analysis
{
std::optional<float> PeakLevel::measure (const juce::File& file, juce::Range<juce::int64> frames)
{
    const auto source = AnalysisSource::open (file);

    if (source == nullptr)
        return std::nullopt;

    const auto range = frames.getIntersectionWith ({ 0, source->getLengthInFrames() });
    juce::AudioBuffer<float> buffer;
    auto peak = 0.0f;

    for (auto pos = range.getStart(); pos < range.getEnd(); pos += AnalysisSource::blockFrames)
    {
        source->read (pos, (int) juce::jmin<juce::int64> (AnalysisSource::blockFrames, range.getEnd() - pos), buffer);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, buffer.getNumSamples()));
    }

    return peak;
}

std::optional<float> PeakLevel::gainToFullScale (float peak, float minDb, float maxDb)
{
    if (! (peak > 0.0f) || ! std::isfinite (peak))
        return std::nullopt;

    // Down to the gain's grid of hundredths, so the peak never passes full
    // scale (by more than the 0.001 of a hundredth that absorbs the 24-bit
    // rounding of a peak meant to lie on the grid); limited after rounding.
    const auto gain = std::floor (-20.0 * std::log10 ((double) peak) * 100.0 + 0.001) / 100.0;
    return (float) juce::jlimit ((double) minDb, (double) maxDb, gain);
}
} // namespace common::analysis
