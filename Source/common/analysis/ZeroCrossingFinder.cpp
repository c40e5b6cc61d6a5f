/*
 * Snaps a time to the nearest point where the channel sum of the audio changes sign, searching
 * either a buffer already in memory or a small window read from a file. File lookups go through
 * one shared reader that stays open until the file's path, modification time or size changes, and
 * every lookup holds that reader's mutex for its whole read. findNearestIn turns seconds into a
 * frame, reads the window plus one leading frame, limits the search to frames inside the file and
 * turns the found index back into seconds. All the buffer searches share isCrossing, which
 * compares a frame with the one before it, so frame 0 is never a candidate.
 */
#include "common/analysis/ZeroCrossingFinder.h"

#include "common/analysis/AnalysisSource.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <mutex>

namespace common::analysis
{
namespace
{
    /** The reader of the file last asked about, kept open for the next step
        of the same drag; deleted with the framework's other singletons. */
    class LastFileReader : private juce::DeletedAtShutdown
    {
    public:
        // Resets the stored instance, so a getInstance call after the shutdown deletion builds a
        // new reader instead of returning a deleted one.
        ~LastFileReader() override { clearSingletonInstance(); }

        /** Calls use with the file's reader (null when it cannot be read), under the lock. */
        template <typename Use>
        auto withReader (const juce::File& file, Use&& use)
        {
            // Held while use runs as well, so a second caller waits until the first one's read has
            // finished with the shared source.
            const std::lock_guard<std::mutex> locked (lock);
            const auto modified = file.getLastModificationTime();
            const auto size = file.getSize();

            // A file written again (a new WAV under the same name) is opened again.
            if (file != cachedFile || modified != cachedModified || size != cachedSize || source == nullptr)
            {
                // A failed open leaves source null, and the null check above then makes the next
                // call try to open it again.
                source = AnalysisSource::open (file);
                cachedFile = file;
                cachedModified = modified;
                cachedSize = size;
            }

            return use (source.get());
        }

        JUCE_DECLARE_SINGLETON (LastFileReader, false)

    private:
        std::mutex lock;
        juce::File cachedFile;
        juce::Time cachedModified;
        juce::int64 cachedSize = -1;
        std::unique_ptr<AnalysisSource> source;
    };

    JUCE_IMPLEMENT_SINGLETON (LastFileReader)

    float sumAt (const juce::AudioBuffer<float>& buffer, int frame) noexcept
    {
        // Sums every channel with no scaling; for example, left 0.3 and right -0.5 give -0.2,
        // which has the sign of the louder channel.
        auto sum = 0.0f;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            sum += buffer.getSample (ch, frame);

        return sum;
    }
} // namespace

bool ZeroCrossingFinder::isCrossing (const juce::AudioBuffer<float>& buffer, int frame) noexcept
{
    // Reads frame - 1, so frame must be at least 1; the searches below never pass a lower frame.
    const auto before = sumAt (buffer, frame - 1), after = sumAt (buffer, frame);
    // Two zeros also count, so in digital silence every frame is a crossing and the search returns
    // the starting frame itself.
    return (before <= 0.0f && after >= 0.0f) || (before >= 0.0f && after <= 0.0f);
}

std::optional<int> ZeroCrossingFinder::findNearest (const juce::AudioBuffer<float>& buffer, int frame, int maxDistance)
{
    return findNearestBetween (buffer, frame, maxDistance, 1, buffer.getNumSamples() - 1);
}

std::optional<int> ZeroCrossingFinder::findNearestBetween (const juce::AudioBuffer<float>& buffer, int frame, int maxDistance, int lowest, int highest)
{
    lowest = juce::jmax (1, lowest);
    highest = juce::jmin (buffer.getNumSamples() - 1, highest);

    // Distance 0 tests frame twice. At each distance the earlier candidate is tried first, so
    // crossings at frame - 3 and frame + 3 give frame - 3.
    for (int distance = 0; distance <= maxDistance; ++distance)
    {
        for (const auto candidate : { frame - distance, frame + distance })
            if (candidate >= lowest && candidate <= highest && isCrossing (buffer, candidate))
                return candidate;
    }

    return std::nullopt;
}

std::optional<int> ZeroCrossingFinder::findAtOrBefore (const juce::AudioBuffer<float>& buffer, int frame, int minFrame)
{
    // Scans downward, so the first hit is the latest crossing; when frame is below minFrame the
    // loop does not run and nullopt comes back.
    for (int i = juce::jmin (frame, buffer.getNumSamples() - 1); i >= juce::jmax (1, minFrame); --i)
        if (isCrossing (buffer, i))
            return i;

    return std::nullopt;
}

std::optional<int> ZeroCrossingFinder::findAfter (const juce::AudioBuffer<float>& buffer, int frame, int maxFrame)
{
    for (int i = juce::jmax (1, frame + 1); i <= juce::jmin (maxFrame, buffer.getNumSamples() - 1); ++i)
        if (isCrossing (buffer, i))
            return i;

    return std::nullopt;
}

double ZeroCrossingFinder::findNearest (const juce::File& slotWav, double seconds, double windowSeconds)
{
    // A NaN or infinite time, or a window that is not positive, returns the input as it was.
    if (! std::isfinite (seconds) || ! std::isfinite (windowSeconds) || windowSeconds <= 0.0)
        return seconds;

    return LastFileReader::getInstance()->withReader (slotWav, [&] (AnalysisSource* source)
                                                      { return source != nullptr ? findNearestIn (*source, seconds, windowSeconds) : seconds; });
}

double ZeroCrossingFinder::findNearestIn (AnalysisSource& source, double seconds, double windowSeconds)
{
    const auto rate = source.getSampleRate();
    const auto frame = (juce::int64) std::llround (seconds * rate);
    // The window is at least one frame and at most one second of frames; for example, 0.005 s at
    // 48000 Hz is 240 frames.
    const auto window = (int) juce::jlimit (1.0, rate, std::ceil (windowSeconds * rate));

    // A frame equal to the length is still searched, so an end marker at the very end of the file
    // can snap.
    if (frame < 0 || frame > source.getLengthInFrames())
        return seconds;

    // One frame more before the window: a crossing is judged with the frame before it.
    const auto first = frame - window - 1;
    juce::AudioBuffer<float> buffer;
    source.read (first, 2 * window + 2, buffer);

    // Outside the file is not audio: a marker snaps only between frames of it.
    const auto lowest = (int) juce::jmax<juce::int64> (1, -first + 1);
    const auto highest = (int) juce::jmin<juce::int64> (buffer.getNumSamples() - 1, source.getLengthInFrames() - 1 - first);

    // The found index is relative to first, so first + index gives the file frame, which is then
    // divided by the rate to get seconds.
    if (const auto found = findNearestBetween (buffer, (int) (frame - first), window, lowest, highest))
        return (double) (first + *found) / rate;

    return seconds;
}
} // namespace common::analysis
