/*
 * Opens an audio file through the program's input check and opaque reader and serves stereo frames
 * from it as JUCE buffers. open rejects a file that fails the check, that the reader cannot open,
 * or whose profile has no positive rate or length; the Reader struct keeps the opaque reader's
 * type out of the header. read clamps the span to the file, fills a reused interleaved scratch
 * block from the reader and splits it into two channels.
 */
#include "common/analysis/AnalysisSource.h"

#include "common/AudioFileTools.h"
#include "common/InputFileCheck.h"
#include "common/reader/AbstractReader.h"

namespace common::analysis
{
struct AnalysisSource::Reader
{
    std::unique_ptr<common::AudioFileTools::OpaqueReader> opaque;
};

std::unique_ptr<AnalysisSource> AnalysisSource::open (const juce::File& file)
{
    if (common::InputFileCheck::checkReadable (file).failed())
        return {};

    common::AudioFileTools::SourceProfile profile;
    auto opaque = common::AudioFileTools::tryToOpenFile (file, &profile);

    if (opaque == nullptr || opaque->get() == nullptr || profile.sampleRate <= 0.0 || profile.length <= 0)
        return {};

    auto reader = std::make_unique<Reader>();
    reader->opaque = std::move (opaque);
    return std::unique_ptr<AnalysisSource> (new AnalysisSource (std::move (reader), profile.sampleRate, profile.length));
}

AnalysisSource::AnalysisSource (std::unique_ptr<Reader> readerIn, double rate, juce::int64 lengthIn)
    : reader (std::move (readerIn))
    , sampleRate (rate)
    , length (lengthIn)
{
}

AnalysisSource::~AnalysisSource() = default;

void AnalysisSource::read (juce::int64 start, int numFrames, juce::AudioBuffer<float>& out)
{
    // avoidReallocating keeps the buffer's memory across calls; clearing makes frames outside the
    // file silent.
    out.setSize (2, juce::jmax (0, numFrames), false, false, true);
    out.clear();

    const auto first = juce::jmax<juce::int64> (0, start);
    // Example: length 100, start -10, numFrames 30 gives first 0, last 20, count 20, written from
    // buffer index 10.
    const auto last = juce::jmin<juce::int64> (length, start + numFrames);

    if (last <= first)
        return;

    const auto count = (int) (last - first);

    // The scratch block only grows; it holds count left/right pairs.
    if (count > interleavedCapacity)
    {
        interleaved.malloc ((size_t) count * 2);
        interleavedCapacity = count;
    }

    static_assert (sizeof (sndxfrm::Float2) == 2 * sizeof (float));
    // The assert lets the float block be viewed as Float2 pairs, which fileRead fills in order.
    auto* frames = reinterpret_cast<sndxfrm::Float2*> (interleaved.get());
    reader->opaque->get()->fileRead ((int) first, frames, count);

    // The offset first - start places the frames correctly when start is negative.
    auto* left = out.getWritePointer (0, (int) (first - start));
    auto* right = out.getWritePointer (1, (int) (first - start));

    for (int i = 0; i < count; ++i)
    {
        left[i] = frames[i].left;
        right[i] = frames[i].right;
    }
}
} // namespace common::analysis
