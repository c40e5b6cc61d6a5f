/*
 * Reads per-channel minimum and maximum sample levels straight from the data chunk of an integer
 * PCM WAV file. create() walks the RIFF chunks with readLayout to find the format fields and the
 * data chunk's offset, and it builds a scanner only when every field agrees with the framework
 * reader's view of the same file. The caller then alternates two calls: loadBlock seeks and reads
 * up to maxFramesPerBlock frames into one padded buffer, and accumulate widens the caller's
 * per-channel lows and highs over a slice of that buffer. accumulate picks a decoder by sample
 * width; for 24-bit stereo it uses an SSE4.1 loop when the CPU has it and hands any leftover frame
 * to the scalar path.
 */
#include "padkit/slot_detail/PcmLevelScanner.h"

#include "common/riff/ChunkReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The vector path is compiled only on x86-64 with a GNU-compatible compiler, because it relies on
// a target attribute and __builtin_cpu_supports; other builds have only the scalar loops.
#define ZENTO_PCM_SCANNER_SSE41 1
#endif

namespace padkit::slot_detail
{
namespace
{
    using common::riff::ChunkInfo;

    constexpr juce::uint16 formatPcm = 1;
    constexpr juce::uint16 formatExtensible = 0xfffe;
    // Each scalar decoder loads four bytes even for a 2- or 3-byte sample, and the SSE loop loads
    // 16 bytes to cover 12, so reads at the end of a block spill into these zeroed spare bytes
    // instead of past the buffer.
    constexpr int blockPadding = 8; // whole-word loads may run past the last frame

    // memcpy allows an unaligned load from any byte offset, and the swap turns the file's
    // little-endian bytes into host order on big-endian machines.
    juce::uint32 loadWord (const char* p) noexcept
    {
        juce::uint32 word;
        std::memcpy (&word, p, sizeof (word));
        return juce::ByteOrder::swapIfBigEndian (word);
    }

    // Samples as the framework's readers give them: left-justified in 32 bits.
    struct Int16Sample
    {
        // The shift keeps only the sample's own two bytes and moves its sign bit to bit 31: bytes
        // 0x34 0x12 give 0x12340000.
        static int get (const char* p) noexcept { return (int) (loadWord (p) << 16); }
    };

    struct Int24Sample
    {
        // The shift drops the byte that follows the 24-bit sample, so the most negative sample
        // 0x800000 becomes 0x80000000, the lowest int.
        static int get (const char* p) noexcept { return (int) (loadWord (p) << 8); }
    };

    struct Int32Sample
    {
        static int get (const char* p) noexcept { return (int) loadWord (p); }
    };

    // Stereo frames hold left and then right, so lows and highs need two entries, already seeded
    // by the caller.
    template <typename Sample, int bytes>
    void accumulateStereo (const char* p, int numFrames, int* lows, int* highs) noexcept
    {
        // The running extremes stay in locals for the whole loop and are written back once at the
        // end.
        auto lo0 = lows[0], hi0 = highs[0], lo1 = lows[1], hi1 = highs[1];

        for (int i = 0; i < numFrames; ++i, p += 2 * bytes)
        {
            const auto left = Sample::get (p);
            const auto right = Sample::get (p + bytes);
            lo0 = std::min (lo0, left);
            hi0 = std::max (hi0, left);
            lo1 = std::min (lo1, right);
            hi1 = std::max (hi1, right);
        }

        lows[0] = lo0;
        highs[0] = hi0;
        lows[1] = lo1;
        highs[1] = hi1;
    }

#if ZENTO_PCM_SCANNER_SSE41
    /** 24-bit stereo, the slot WAV layout, four samples at a time: a byte
        shuffle puts each sample into the top of a 32-bit lane (left, right,
        left, right). Reads 4 bytes past the frames it covers. */
    __attribute__ ((target ("sse4.1"))) int accumulate24BitStereoSse41 (const char* p, int numFrames, int* lows, int* highs) noexcept
    {
        const auto toLanes = _mm_setr_epi8 (-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
        // Each lane starts at the opposite extreme so that the first frames always replace it; the
        // caller's values join only in the reduction below.
        auto lo = _mm_set1_epi32 (std::numeric_limits<int>::max());
        auto hi = _mm_set1_epi32 (std::numeric_limits<int>::min());
        int done = 0;

        // Each pass covers two frames (12 bytes) but loads 16, so it runs only while two whole
        // frames remain: with 5 frames, done ends at 4 and the caller scans the last one.
        for (; done + 2 <= numFrames; done += 2, p += 12)
        {
            const auto samples = _mm_shuffle_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)), toLanes);
            lo = _mm_min_epi32 (lo, samples);
            hi = _mm_max_epi32 (hi, samples);
        }

        // Lanes 0 and 2 hold left samples and lanes 1 and 3 hold right samples, so each channel
        // reduces its two lanes together with the incoming value.
        alignas (16) int lowLanes[4], highLanes[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (lowLanes), lo);
        _mm_store_si128 (reinterpret_cast<__m128i*> (highLanes), hi);

        for (int ch = 0; ch < 2; ++ch)
        {
            lows[ch] = std::min ({ lows[ch], lowLanes[ch], lowLanes[ch + 2] });
            highs[ch] = std::max ({ highs[ch], highLanes[ch], highLanes[ch + 2] });
        }

        return done;
    }

    bool hasSse41() noexcept
    {
        // The function-local static runs the CPU check once; every later call only reads the
        // cached flag.
        static const bool supported = __builtin_cpu_supports ("sse4.1");
        return supported;
    }
#endif

    template <typename Sample, int bytes>
    void accumulateAny (const char* p, int numFrames, int numChannels, int* lows, int* highs) noexcept
    {
        // Frames are packed channel after channel, so for any other channel count p steps one
        // sample at a time through every frame.
        if (numChannels == 2)
            return accumulateStereo<Sample, bytes> (p, numFrames, lows, highs);

        for (int i = 0; i < numFrames; ++i)
        {
            for (int ch = 0; ch < numChannels; ++ch, p += bytes)
            {
                const auto value = Sample::get (p);
                lows[ch] = std::min (lows[ch], value);
                highs[ch] = std::max (highs[ch], value);
            }
        }
    }

    struct DataLayout
    {
        // The defaults mean "not found": create rejects any layout whose dataStart is not
        // positive.
        juce::uint16 formatTag = 0, channels = 0, blockAlign = 0, bitsPerSample = 0;
        juce::int64 dataStart = -1, dataSize = 0;
    };

    DataLayout readLayout (common::riff::ChunkReader& chunks)
    {
        DataLayout layout;
        ChunkInfo riff;

        // The file must open with a RIFF chunk of form WAVE; anything else yields the empty
        // layout.
        if (! chunks.descend (&riff) || riff.id != ChunkInfo::makeId ("RIFF") || riff.formType != ChunkInfo::makeId ("WAVE"))
            return {};

        ChunkInfo chunk;

        // The walk stops when a whole chunk header of 8 bytes no longer fits inside the RIFF
        // chunk.
        while (chunks.getStream()->getPosition() + 8 <= riff.getEnd() && chunks.descend (&chunk))
        {
            // Only the first 16 bytes of fmt are read, with the sample rate and byte rate skipped;
            // ascend() moves past any extension bytes.
            if (chunk.id == ChunkInfo::makeId ("fmt ") && chunk.size >= 16)
            {
                auto& in = *chunks.getStream();
                layout.formatTag = (juce::uint16) in.readShort();
                layout.channels = (juce::uint16) in.readShort();
                in.readInt(); // sample rate
                in.readInt(); // bytes per second
                layout.blockAlign = (juce::uint16) in.readShort();
                layout.bitsPerSample = (juce::uint16) in.readShort();
            }
            else if (chunk.id == ChunkInfo::makeId ("data"))
            {
                // The walk returns at the data chunk, so a fmt chunk placed after it is never
                // read; its zero fields then fail the checks in create.
                layout.dataStart = chunk.getDataStart();
                layout.dataSize = chunk.size;
                return layout;
            }

            if (! chunks.ascend())
                break;
        }

        return {};
    }
} // namespace

std::unique_ptr<PcmLevelScanner> PcmLevelScanner::create (std::unique_ptr<juce::InputStream> stream, const juce::AudioFormatReader& reader)
{
    // A null stream, another format or float samples yield no scanner, and the caller keeps using
    // the reader.
    if (stream == nullptr || reader.getFormatName() != juce::WavAudioFormat().getFormatName() || reader.usesFloatingPointData)
        return {};

    auto chunks = std::make_unique<common::riff::ChunkReader> (std::move (stream));
    const auto layout = readLayout (*chunks);
    // 16, 24 and 32 bits give 2, 3 and 4 bytes; any other width fails the check below.
    const auto bytesPerSample = (int) layout.bitsPerSample / 8;

    // Channels and bit depth are tested before the division, so blockAlign cannot be zero when it
    // divides. Example: 24-bit stereo needs blockAlign 6, and a 600-byte data chunk must match a
    // reader length of 100 frames.
    const auto agrees = layout.dataStart > 0
                        && (layout.formatTag == formatPcm || layout.formatTag == formatExtensible)
                        && (layout.bitsPerSample == 16 || layout.bitsPerSample == 24 || layout.bitsPerSample == 32)
                        && layout.bitsPerSample == reader.bitsPerSample
                        && layout.channels == reader.numChannels && layout.channels > 0
                        && layout.blockAlign == layout.channels * bytesPerSample
                        && layout.dataSize / layout.blockAlign == reader.lengthInSamples;

    if (! agrees)
        return {};

    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<PcmLevelScanner> (new PcmLevelScanner (std::move (chunks), layout.dataStart, layout.channels, bytesPerSample));
}

PcmLevelScanner::PcmLevelScanner (std::unique_ptr<common::riff::ChunkReader> chunkReader, juce::int64 start, int channels, int sampleBytes)
    : chunks (std::move (chunkReader))
    , dataStart (start)
    , numChannels (channels)
    , bytesPerSample (sampleBytes)
    , bytesPerFrame (channels * sampleBytes)
    , block ((size_t) (maxFramesPerBlock * bytesPerFrame + blockPadding), true)
{
}

PcmLevelScanner::~PcmLevelScanner() = default;

bool PcmLevelScanner::loadBlock (juce::int64 startFrame, int numFrames)
{
    jassert (numFrames <= maxFramesPerBlock);
    const auto numBytes = numFrames * bytesPerFrame;

    // If the seek fails, the call returns false and the block keeps its previous contents.
    if (! chunks->getStream()->setPosition (dataStart + startFrame * bytesPerFrame))
        return false;

    // A negative read result counts as zero bytes.
    const auto bytesRead = juce::jmax (0, chunks->getStream()->read (block, numBytes));
    // Everything not read, padding included, is zeroed, so frames past the end of a truncated file
    // decode as 0 (silence).
    std::fill (block.get() + bytesRead, block.get() + numBytes + blockPadding, 0);
    return true;
}

void PcmLevelScanner::accumulate (int offset, int numFrames, int* lows, int* highs) const noexcept
{
    // offset counts frames from the start of the current block, not from the file.
    const auto* p = block.get() + offset * bytesPerFrame;

    // create admits only widths 2, 3 and 4, so the default case handles 32-bit samples.
    switch (bytesPerSample)
    {
        case 2:
            accumulateAny<Int16Sample, 2> (p, numFrames, numChannels, lows, highs);
            break;
        case 3:
#if ZENTO_PCM_SCANNER_SSE41
            if (numChannels == 2 && hasSse41())
            {
                const auto done = accumulate24BitStereoSse41 (p, numFrames, lows, highs);
                // The vector loop stops at an even frame count, so zero or one frame is left for
                // the scalar path, starting where the vector loop stopped.
                accumulateAny<Int24Sample, 3> (p + done * bytesPerFrame, numFrames - done, numChannels, lows, highs);
                break;
            }
#endif
            accumulateAny<Int24Sample, 3> (p, numFrames, numChannels, lows, highs);
            break;
        default:
            accumulateAny<Int32Sample, 4> (p, numFrames, numChannels, lows, highs);
            break;
    }
}
} // namespace padkit::slot_detail
