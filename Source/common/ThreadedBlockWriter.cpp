#include "common/ThreadedBlockWriter.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common::AudioFileToolsImpl
{
namespace
{
    /** The float-to-integer step of juce::AudioFormatWriter::writeFromFloatArrays,
        value for value: clipping at full scale, then rounding half to even
        through the same magic-number addition as juce::roundToInt, so that
        even NaN payloads give the same bits. */
    inline int floatToInt (float value) noexcept
    {
        constexpr auto maxInt = (double) std::numeric_limits<int>::max();
        constexpr auto minInt = (double) std::numeric_limits<int>::min();

        const double sample = value;
        auto scaled = maxInt * sample;
        scaled = sample <= -1.0 ? minInt : scaled;
        scaled = sample >= 1.0 ? maxInt : scaled;

        const auto shifted = scaled + 6755399441055744.0; // 2^52 + 2^51
        juce::uint64 bits;
        std::memcpy (&bits, &shifted, sizeof (bits));
        return (int) (juce::uint32) bits;
    }

    /** floatToInt over a run, four samples at a time where SSE2 is there (the
        compiler leaves the plain loop scalar because the comparisons might trap). */
    void convertFloatsToInts (int* dest, const float* src, int numSamples) noexcept
    {
        int i = 0;

#if defined(__SSE2__)
        const auto maxInt = _mm_set1_pd ((double) std::numeric_limits<int>::max());
        const auto minInt = _mm_set1_pd ((double) std::numeric_limits<int>::min());
        const auto minusOne = _mm_set1_pd (-1.0);
        const auto one = _mm_set1_pd (1.0);
        const auto magic = _mm_set1_pd (6755399441055744.0);

        const auto convertPair = [&] (__m128d sample) noexcept
        {
            auto scaled = _mm_mul_pd (sample, maxInt);
            const auto low = _mm_cmple_pd (sample, minusOne);
            const auto high = _mm_cmpge_pd (sample, one);
            scaled = _mm_or_pd (_mm_andnot_pd (low, scaled), _mm_and_pd (low, minInt));
            scaled = _mm_or_pd (_mm_andnot_pd (high, scaled), _mm_and_pd (high, maxInt));
            return _mm_castpd_ps (_mm_add_pd (scaled, magic));
        };

        for (; i + 4 <= numSamples; i += 4)
        {
            const auto samples = _mm_loadu_ps (src + i);
            const auto first = convertPair (_mm_cvtps_pd (samples));
            const auto second = convertPair (_mm_cvtps_pd (_mm_movehl_ps (samples, samples)));

            // The low 32 bits of each of the four doubles.
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest + i),
                              _mm_castps_si128 (_mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0))));
        }
#endif

        for (; i < numSamples; ++i)
            dest[i] = floatToInt (src[i]);
    }
} // namespace

ThreadedBlockWriter::ThreadedBlockWriter (std::unique_ptr<juce::AudioFormatWriter> w, int framesPerBlock, int numBlocks)
    : juce::Thread ("WavBlockWriter")
    , writer (std::move (w))
    , queue (writer != nullptr ? (int) writer->getNumChannels() : 1, framesPerBlock, numBlocks)
{
    if (writer == nullptr)
    {
        failed = true;
        queue.abort();
        return;
    }

    channels.resize ((size_t) writer->getNumChannels() + 1, nullptr); // null-terminated, as writers expect

    if (! writer->isFloatingPoint())
        integers.allocate ((size_t) writer->getNumChannels() * (size_t) queue.getFramesPerBlock(), false);

    // Without its thread every block is written as it is queued.
    threaded = startThread();
}

ThreadedBlockWriter::~ThreadedBlockWriter()
{
    queue.abort();
    stopThread (-1);
    writer.reset();
}

AudioBlockQueue::Block* ThreadedBlockWriter::getBlockToFill()
{
    return failed ? nullptr : queue.acquireEmpty();
}

void ThreadedBlockWriter::write (AudioBlockQueue::Block* block)
{
    if (block == nullptr)
        return;

    if (threaded)
    {
        queue.pushFilled (block);
    }
    else if (writeBlock (*block))
    {
        queue.releaseEmpty (block);
    }
    else
    {
        failed = true;
        queue.abort();
    }
}

bool ThreadedBlockWriter::finish()
{
    queue.finish();
    stopThread (-1);
    writer.reset();
    return ! failed;
}

bool ThreadedBlockWriter::writeBlock (const AudioBlockQueue::Block& block)
{
    const auto numFrames = block.numFrames;

    if (numFrames <= 0)
        return true;

    const auto numChannels = juce::jmin ((int) writer->getNumChannels(), block.buffer.getNumChannels());

    // The writer takes floats as they are when it writes floats, else integers
    // scaled to full 32-bit range, just as writeFromAudioSampleBuffer hands
    // them over; one call for the whole block keeps the writes large.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* samples = block.buffer.getReadPointer (ch);

        if (writer->isFloatingPoint())
        {
            channels[(size_t) ch] = reinterpret_cast<const int*> (samples);
        }
        else
        {
            auto* dest = integers.get() + (size_t) ch * (size_t) queue.getFramesPerBlock();
            convertFloatsToInts (dest, samples, numFrames);
            channels[(size_t) ch] = dest;
        }
    }

    return writer->write (channels.data(), numFrames);
}

void ThreadedBlockWriter::run()
{
    while (auto* block = queue.popFilled())
    {
        if (! writeBlock (*block))
        {
            // Nothing after a failed block may reach the file; the producer
            // sees the failure at its next request for a block.
            failed = true;
            queue.abort();
            return;
        }

        queue.releaseEmpty (block);
    }
}
} // namespace common::AudioFileToolsImpl
