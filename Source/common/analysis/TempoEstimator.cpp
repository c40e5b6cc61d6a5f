#include "common/analysis/TempoEstimator.h"

#include "common/analysis/AnalysisSource.h"
#include "common/analysis/AubioLibrary.h"

#include <cmath>
#include <complex>
#include <mutex>

namespace common::analysis
{
namespace
{
    // FFTW's planner, which aubio's phase vocoder uses, may not be entered
    // from two threads at once.
    std::mutex& fftPlannerLock()
    {
        static std::mutex lock;
        return lock;
    }

    struct AubioSpectralFlux
    {
        AubioSpectralFlux (int window, int hop)
            : aubio (AubioLibrary::getInstance().acquire())
        {
            if (! aubio.isComplete())
                return;

            const std::lock_guard<std::mutex> planning (fftPlannerLock());
            vocoder = aubio.newPvoc ((uint_t) window, (uint_t) hop);
            descriptor = aubio.newSpecdesc ("specflux", (uint_t) window);
            input = aubio.newFvec ((uint_t) hop);
            grain = aubio.newCvec ((uint_t) window);
            output = aubio.newFvec (1);
        }

        ~AubioSpectralFlux()
        {
            if (! aubio.isComplete())
                return;

            {
                const std::lock_guard<std::mutex> planning (fftPlannerLock());

                if (output != nullptr)
                    aubio.deleteFvec (output);
                if (grain != nullptr)
                    aubio.deleteCvec (grain);
                if (input != nullptr)
                    aubio.deleteFvec (input);
                if (descriptor != nullptr)
                    aubio.deleteSpecdesc (descriptor);
                if (vocoder != nullptr)
                    aubio.deletePvoc (vocoder);
            }

            AubioLibrary::getInstance().release();
        }

        bool isValid() const noexcept { return vocoder != nullptr && descriptor != nullptr && input != nullptr && grain != nullptr && output != nullptr; }

        void process (const float* samples, int hop)
        {
            std::copy (samples, samples + hop, input->data);
            aubio.pvocDo (vocoder, input, grain);
            aubio.specdescDo (descriptor, grain, output);
        }

        float value() const noexcept { return output->data[0]; }

        const AubioLibrary::Functions aubio;
        aubio_pvoc_t* vocoder = nullptr;
        aubio_specdesc_t* descriptor = nullptr;
        fvec_t* input = nullptr;
        cvec_t* grain = nullptr;
        fvec_t* output = nullptr;

        JUCE_DECLARE_NON_COPYABLE (AubioSpectralFlux)
    };

    bool cancelled (const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

    /** Measured on drum loops: below this a half period repeats too weakly to be the beat. */
    constexpr double fasterRatio = 0.6;

    /** How far the beat's repetition stands above its average over all periods
        (noise: about 1.1; the drum loops measured: 8 and more)... */
    constexpr double minimumPeakiness = 2.0;

    /** ...and how much of the onsets repeat at all (a held tone or one hit: under 0.01; the loops: 0.45 and more). */
    constexpr double minimumRepetition = 0.1;

    double linearAt (const std::vector<double>& values, double position)
    {
        const auto index = (size_t) position;

        if (index + 1 >= values.size())
            return 0.0;

        const auto fraction = position - (double) index;
        return values[index] * (1.0 - fraction) + values[index + 1] * fraction;
    }

    /** How strongly the onsets repeat with the beat frequency and its first harmonics. */
    double periodicity (const std::vector<float>& onsets, double cyclesPerFrame)
    {
        auto total = 0.0;

        for (const auto harmonic : { 1, 2, 4 })
        {
            const auto step = std::polar (1.0, -juce::MathConstants<double>::twoPi * cyclesPerFrame * harmonic);
            std::complex<double> phasor (1.0, 0.0), sum;

            for (const auto value : onsets)
            {
                sum += (double) value * phasor;
                phasor *= step;
            }

            total += std::abs (sum);
        }

        return total;
    }
} // namespace

std::vector<float> TempoEstimator::onsetStrength (const float* samples, int numSamples, int hop, const std::atomic<bool>* cancel)
{
    AubioSpectralFlux flux (4 * hop, hop);
    std::vector<float> onsets;

    if (! flux.isValid())
        return onsets;

    onsets.reserve ((size_t) (numSamples / hop + 1));

    for (int pos = 0; pos + hop <= numSamples; pos += hop)
    {
        if ((onsets.size() & 255) == 0 && cancelled (cancel))
            return {};

        flux.process (samples + pos, hop);
        onsets.push_back (flux.value());
    }

    return onsets;
}

std::optional<double> TempoEstimator::tempoFromOnsets (const std::vector<float>& raw, double framesPerSecond, const std::atomic<bool>* cancel)
{
    const auto numFrames = (int) raw.size();

    // At least two beats at the slowest tempo.
    if (numFrames < (int) (framesPerSecond * 2.0 * 60.0 / lowestBpm))
        return std::nullopt;

    // Only rises above the recent level count: a sustained sound is no beat.
    const auto half = juce::jmax (1, juce::roundToInt (0.05 * framesPerSecond));
    std::vector<float> onsets ((size_t) numFrames, 0.0f);

    for (int i = 0; i < numFrames; ++i)
    {
        auto mean = 0.0;
        const auto from = juce::jmax (0, i - half), to = juce::jmin (numFrames - 1, i + half);

        for (int j = from; j <= to; ++j)
            mean += raw[(size_t) j];

        onsets[(size_t) i] = juce::jmax (0.0f, raw[(size_t) i] - (float) (mean / (to - from + 1)));
    }

    const auto longestLag = juce::jmin (numFrames - 1, (int) std::ceil (4.0 * 60.0 * framesPerSecond / lowestBpm) + 2);
    std::vector<double> correlation ((size_t) longestLag + 1, 0.0);

    for (int lag = 0; lag <= longestLag; ++lag)
    {
        if ((lag & 63) == 0 && cancelled (cancel))
            return std::nullopt;

        auto sum = 0.0;

        for (int i = 0; i + lag < numFrames; ++i)
            sum += (double) onsets[(size_t) i] * onsets[(size_t) (i + lag)];

        correlation[(size_t) lag] = sum / (numFrames - lag);
    }

    if (! (correlation[0] > 0.0))
        return std::nullopt;

    // The beat period: its multiples repeat the onsets too.
    const auto combAt = [&] (double bpm)
    {
        const auto lag = 60.0 * framesPerSecond / bpm;
        auto comb = 0.0;
        auto count = 0;

        for (int k = 1; k <= 4 && k * lag < longestLag; ++k, ++count)
            comb += linearAt (correlation, k * lag);

        return count > 0 ? comb / count : 0.0;
    };

    // A weak preference for tempi near 120 BPM settles what the pattern leaves open.
    auto bestScore = 0.0, bestBpm = 0.0;

    for (auto bpm = lowestBpm; bpm <= highestBpm + 1.0e-9; bpm += 0.1)
    {
        const auto octaves = std::log2 (bpm / 120.0);
        const auto score = combAt (bpm) * std::exp (-0.5 * octaves * octaves);

        if (score > bestScore)
        {
            bestScore = score;
            bestBpm = bpm;
        }
    }

    // Where the half period repeats the onsets nearly as strongly as the
    // period, each half is a beat: a kick on every beat at 160 BPM is 160, not
    // the 80 that the preference would take from the bars' repetition.
    if (bestBpm > 0.0 && bestBpm * 2.0 <= highestBpm && combAt (bestBpm * 2.0) >= fasterRatio * combAt (bestBpm))
        bestBpm *= 2.0;

    // A beat stands out from the other periods; noise, a held tone or a single hit does not.
    auto meanComb = 0.0;
    auto numPeriods = 0;

    for (auto bpm = lowestBpm; bpm <= highestBpm + 1.0e-9; bpm += 0.5, ++numPeriods)
        meanComb += combAt (bpm);

    meanComb /= juce::jmax (1, numPeriods);
    const auto bestComb = combAt (bestBpm);
    if (bestBpm <= 0.0 || bestComb < minimumPeakiness * meanComb || bestComb < minimumRepetition * correlation[0])
        return std::nullopt;

    // Refined against every onset of the clip, in steps far below the 0.5 BPM
    // a musician hears, around the coarse step's error (doubled with the tempo).
    auto refined = bestBpm, refinedScore = 0.0;

    for (auto bpm = bestBpm - 0.2; bpm <= bestBpm + 0.2; bpm += 0.005)
    {
        if (cancelled (cancel))
            return std::nullopt;

        const auto score = periodicity (onsets, bpm / (60.0 * framesPerSecond));

        if (score > refinedScore)
        {
            refinedScore = score;
            refined = bpm;
        }
    }

    return juce::jlimit (lowestBpm, highestBpm, refined);
}

std::optional<double> TempoEstimator::estimate (const float* samples, int numSamples, double sampleRate, const std::atomic<bool>* cancel)
{
    if (samples == nullptr || numSamples <= 0 || ! (sampleRate > 0.0))
        return std::nullopt;

    // About 5 ms per onset value at any rate.
    const auto hop = juce::nextPowerOfTwo (juce::jmax (16, juce::roundToInt (sampleRate / 256.0)));
    const auto onsets = onsetStrength (samples, numSamples, hop, cancel);

    if (onsets.empty() || cancelled (cancel))
        return std::nullopt;

    return tempoFromOnsets (onsets, sampleRate / hop, cancel);
}

std::optional<double> TempoEstimator::estimate (const juce::File& file, juce::Range<double> seconds, const std::atomic<bool>* cancel)
{
    const auto source = AnalysisSource::open (file);

    if (source == nullptr)
        return std::nullopt;

    const auto rate = source->getSampleRate();
    const auto length = source->getLengthInFrames();
    const auto toFrame = [rate, length] (double sec)
    { return std::isnan (sec) ? 0 : (juce::int64) juce::jlimit (0.0, (double) length, sec * rate); };
    const auto start = toFrame (seconds.getStart());
    const auto end = juce::jmax (start, toFrame (seconds.getEnd()));
    const auto numFrames = (int) juce::jmin<juce::int64> (end - start, (juce::int64) (maxAnalysedSeconds * rate));

    std::vector<float> mono ((size_t) numFrames);
    juce::AudioBuffer<float> block;

    for (int pos = 0; pos < numFrames; pos += AnalysisSource::blockFrames)
    {
        if (cancelled (cancel))
            return std::nullopt;

        const auto count = juce::jmin (AnalysisSource::blockFrames, numFrames - pos);
        source->read (start + pos, count, block);

        for (int i = 0; i < count; ++i)
            mono[(size_t) (pos + i)] = 0.5f * (block.getSample (0, i) + block.getSample (1, i));
    }

    return estimate (mono.data(), numFrames, rate, cancel);
}

bool TempoEstimator::isAvailable()
{
    auto& library = AubioLibrary::getInstance();
    const auto loaded = library.acquire().isComplete();

    if (loaded)
        library.release();

    return loaded;
}

std::optional<double> TempoEstimator::suggestOctave (double bpm)
{
    if (! (bpm > 0.0) || ! std::isfinite (bpm) || (bpm >= lowestBpm && bpm <= highestBpm))
        return std::nullopt;

    while (bpm < lowestBpm)
        bpm *= 2.0;

    while (bpm > highestBpm)
        bpm /= 2.0;

    return bpm;
}
} // namespace common::analysis
