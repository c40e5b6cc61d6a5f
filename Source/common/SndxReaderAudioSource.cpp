/*
 * Feeds stereo frames from a reader into an audio buffer through a reusable frame buffer sized in
 * prepareToPlay. getNextAudioBlock reads in pieces no larger than that buffer and advances the
 * read position by each piece. It copies left and right into channels 0 and 1 and clears any
 * further channels.
 */
#include "common/SndxReaderAudioSource.h"

namespace common::AudioFileToolsImpl
{
namespace
{
    // Used when nobody prepared the source: small enough to stay cheap.
    constexpr int unpreparedBlockSize = 1024;
} // namespace

SndxReaderAudioSource::SndxReaderAudioSource (sndxfrm::AbstractReader* r)
    : reader (r)
{
}

SndxReaderAudioSource::~SndxReaderAudioSource() = default;

void SndxReaderAudioSource::prepareToPlay (int samplesPerBlockExpected, double)
{
    // At least one frame, so the piece loop always advances.
    readBuffer.resize ((size_t) juce::jmax (1, samplesPerBlockExpected));
}

void SndxReaderAudioSource::releaseResources()
{
    readBuffer.clear();
    readBuffer.shrink_to_fit();
}

void SndxReaderAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    auto* buffer = info.buffer;

    if (buffer == nullptr || info.numSamples <= 0)
        return;

    // Unprepared, or after releaseResources: a default size keeps reads possible.
    if (readBuffer.empty())
        readBuffer.resize ((size_t) unpreparedBlockSize);

    const auto numChannels = buffer->getNumChannels();
    const auto pieceSize = (int) readBuffer.size();
    int done = 0;

    while (done < info.numSamples)
    {
        const auto n = juce::jmin (pieceSize, info.numSamples - done);
        const auto start = info.startSample + done;
        const auto position = nextReadPosition;

        // fileRead takes an int position, so with no reader, or a position outside 0 to INT_MAX,
        // the piece is silence while the position still advances.
        if (reader != nullptr && position >= 0 && position <= std::numeric_limits<int>::max())
            reader->fileRead ((int) position, readBuffer.data(), n);
        else
            std::fill (readBuffer.begin(), readBuffer.begin() + n, sndxfrm::Float2{});

        nextReadPosition += n;

        if (numChannels > 0)
        {
            auto* left = buffer->getWritePointer (0, start);

            for (int i = 0; i < n; ++i)
                left[i] = readBuffer[(size_t) i].left;
        }

        // A one-channel buffer receives only the left samples.
        if (numChannels > 1)
        {
            auto* right = buffer->getWritePointer (1, start);

            for (int i = 0; i < n; ++i)
                right[i] = readBuffer[(size_t) i].right;
        }

        for (int ch = 2; ch < numChannels; ++ch)
            buffer->clear (ch, start, n);

        done += n;
    }
}
} // namespace common::AudioFileToolsImpl
