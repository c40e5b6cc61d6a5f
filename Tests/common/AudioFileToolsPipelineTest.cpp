/*
 * Tests the threaded WAV conversion against a single-threaded reference and against a full disk.
 * NoiseReader makes repeatable stereo or mono frames, optionally mixed with extreme and non-finite
 * values; convertPlainly runs the reader through the same source, optional resampler and WAV
 * writer block by block, and the test requires byte-for-byte equal output and the expected frame
 * count. ScopedFileSizeLimit caps the size of files this process may write, so the conversion sees
 * failing writes the way it would on a full disk.
 */
#include "support/TestHelpers.h"

#include "common/AudioFileTools.h"
#include "common/SndxReaderAudioSource.h"
#include "common/SoxrResamplingAudioSource.h"
#include "common/reader/AbstractReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <sys/resource.h>

using common::AudioFileTools;

namespace
{
/** Deterministic noise, optionally mono (both sides equal), optionally with
    values beyond full scale and non-finite ones, which the integer conversion
    must clip and round exactly as the framework's writer does. */
class NoiseReader : public sndxfrm::AbstractReader
{
public:
    // Frames outside 0 up to lengthInFrames are silence; mono repeats the left value on the right.
    NoiseReader (int sampleRate, int lengthInFrames, bool monoSource, bool withSpecialValues)
        : rate (sampleRate)
        , len (lengthInFrames)
        , mono (monoSource)
        , special (withSpecialValues)
    {
    }

    bool fileOpen (const juce::String&) override { return true; }
    void fileClose() override {}

    void fileRead (int position, sndxfrm::Float2* out, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            const auto p = position + i;

            if (p < 0 || p >= len)
            {
                out[i] = {};
                continue;
            }

            const auto left = valueAt (p, 0);
            // Only the left value is computed for a mono source, so both sides are equal.
            out[i] = { left, mono ? left : valueAt (p, 1) };
        }
    }

    int getLength() const override { return len; }
    int getSampleRate() const override { return rate; }
    int getFileSampleRate() const override { return rate; }
    int getBitSize() const override { return 24; }
    int getBitRate() const override { return 0; }
    int getChannelNum() const override { return mono ? 1 : 2; }

private:
    float valueAt (int frame, int channel) const
    {
        if (special)
        {
            // Cycled through by frame, so one long file covers clipping, infinities, NaN, a
            // denormal and rounding ties.
            static const float values[] = { 1.0f,
                                            -1.0f,
                                            0.99999994f,
                                            -0.99999994f,
                                            1.5f,
                                            -3.0f,
                                            std::numeric_limits<float>::infinity(),
                                            -std::numeric_limits<float>::infinity(),
                                            std::numeric_limits<float>::quiet_NaN(),
                                            std::numeric_limits<float>::denorm_min(),
                                            0.5f / 8388608.0f, // half a 24-bit step: rounding ties
                                            -1.5f / 8388608.0f };

            // Channel 0 gets a special value at frames 0, 97, 194 and so on, channel 1 at frames
            // 1, 98, 195; for example frame 194 on channel 0 takes index 194 / 97 = 2, the value
            // just below full scale.
            if (frame % 97 == channel)
                return values[(size_t) (frame / 97) % std::size (values)];
        }

        // An integer hash of frame and channel, so each sample is repeatable with no stored state
        // or random generator.
        auto x = (juce::uint32) (frame * 2 + channel) * 2654435761u;
        x ^= x >> 15;
        x *= 2246822519u;
        x ^= x >> 13;
        // The low 24 bits, 0 up to 16777215, divided by 8388608 give 0 up to just under 2; minus 1
        // and times 1.1 gives about -1.1 up to 1.1.
        return ((float) (x & 0xffffff) / 8388608.0f - 1.0f) * 1.1f; // a little beyond full scale
    }

    int rate, len;
    bool mono, special;
};

/** The conversion as a plain loop on one thread: source, resampler and writer
    in turn, block by block. The threaded conversion must write these bytes. */
juce::MemoryBlock convertPlainly (sndxfrm::AbstractReader& reader, double targetRate, int bits)
{
    juce::MemoryBlock data;
    juce::WavAudioFormat wav;
    // The writer writes the WAV into data, which is why data holds the finished file at the end.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::MemoryOutputStream (data, false),
                                                                          targetRate,
                                                                          2,
                                                                          bits,
                                                                          juce::StringPairArray (false),
                                                                          0));

    if (writer == nullptr)
        return {};

    common::AudioFileToolsImpl::SndxReaderAudioSource readerSource (&reader);
    const auto ratio = (double) reader.getSampleRate() / targetRate;
    std::unique_ptr<common::SoxrResamplingAudioSource> resampler;
    juce::AudioSource* source = &readerSource;

    // The ratio is compared as a float within one epsilon, so equal rates such as 96000 to 96000
    // use the reader directly and copy the frames without resampling.
    if (std::abs ((float) ratio - 1.0f) > std::numeric_limits<float>::epsilon())
    {
        resampler = std::make_unique<common::SoxrResamplingAudioSource> (&readerSource, false, 2);
        resampler->setSourceSampleRate (reader.getSampleRate());
        source = resampler.get();
    }

    // The output length is rounded to the nearest frame: 200003 frames at 44.1 kHz give 200003 ×
    // 96000 / 44100 ≈ 435380.68, and adding 0.5 before truncation gives 435381.
    const auto outputLength = (juce::int64) ((double) reader.getLength() / ratio + 0.5);
    // Prepared for 8208 samples, a little more than the 8192-frame blocks requested below.
    source->prepareToPlay (8208, targetRate);
    juce::AudioBuffer<float> buffer (2, 8192);

    for (juce::int64 written = 0; written < outputLength;)
    {
        // Full 8192-frame blocks, then a shorter last one, so exactly outputLength frames are
        // written.
        const auto n = (int) juce::jmin ((juce::int64) 8192, outputLength - written);
        source->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, n));

        // An empty block is the failure result, which the caller's size assertion catches.
        if (! writer->writeFromAudioSampleBuffer (buffer, 0, n))
            return {};

        written += n;
    }

    source->releaseResources();
    // The writer is destroyed before data is returned, so that the file it finishes writing on
    // destruction is complete in the returned copy.
    writer.reset();
    return data;
}

/** Limits the size of any file this process writes, as a full disk would. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        // With SIGXFSZ ignored, a write over the limit fails with an error instead of ending the
        // process.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN); // a failed write instead of a killed process
        getrlimit (RLIMIT_FSIZE, &previous);
        auto limited = previous;
        limited.rlim_cur = bytes;
        // Only the soft limit is lowered; isActive reports whether that worked, since the test
        // means nothing without it.
        active = setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        // The old limit and the old signal handler come back even if the test assertions fail.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool isActive() const noexcept { return active; }

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
    bool active = false;
};
} // namespace

TEST (AudioFileToolsPipeline, WritesExactlyTheBytesOfThePlainLoop)
{
    test::ScopedTempDir dir;

    struct Case
    {
        const char* name;
        int rate;
        int frames;
        bool mono;
        bool special;
        int bits;
    };

    // Lengths are not multiples of any block size; the long ones span many
    // hand-overs between the threads.
    const Case cases[] = {
        { "44.1 kHz stereo", 44100, 200003, false, false, 24 },
        { "22.05 kHz mono", 22050, 70001, true, false, 24 },
        { "48 kHz, one frame", 48000, 1, false, false, 24 },
        { "8 kHz, a few seconds", 8000, 40009, false, false, 24 },
        { "192 kHz down", 192000, 300007, false, false, 24 },
        { "96 kHz copied, clipping and non-finite values", 96000, 150011, false, true, 24 },
        { "96 kHz mono, 16 bits", 96000, 9999, true, true, 16 },
        { "44.1 kHz to 32-bit float", 44100, 50021, false, false, 32 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NoiseReader plainReader (c.rate, c.frames, c.mono, c.special);
        // The reference and the tested conversion each get their own reader instance with the same
        // settings, so both start from the same state.
        const auto expected = convertPlainly (plainReader, 96000.0, c.bits);
        ASSERT_GT (expected.getSize(), 0u);

        const auto destination = dir / "out.wav";
        AudioFileTools::OpaqueReader reader (std::make_unique<NoiseReader> (c.rate, c.frames, c.mono, c.special));
        AudioFileTools::OutputProfile profile;
        ASSERT_TRUE (AudioFileTools::convertTo2chWav (&reader, destination, 96000.0, c.bits, &profile).wasOk());

        juce::MemoryBlock written;
        ASSERT_TRUE (destination.loadFileAsData (written));
        // Sizes are compared first, so a length mismatch fails clearly before the byte comparison.
        ASSERT_EQ (written.getSize(), expected.getSize());
        EXPECT_TRUE (written == expected);
        // The reported length must use the same rounding as convertPlainly.
        EXPECT_EQ (profile.length, (juce::int64) ((double) c.frames * 96000.0 / c.rate + 0.5));
    }
}

TEST (AudioFileToolsPipeline, AFullDiskIsAWriteErrorAndLeavesNoFile)
{
    test::ScopedTempDir dir;
    const auto destination = dir / "out.wav";

    // Five seconds at 96 kHz make 2.9 MB; the disk is full after one.
    for (const int rate : { 44100, 96000 })
    {
        SCOPED_TRACE (rate);
        AudioFileTools::OpaqueReader reader (std::make_unique<NoiseReader> (rate, rate * 5, false, false));
        juce::Result result = juce::Result::ok();

        {
            // The limit is lifted at the end of this block, before the checks below run.
            const ScopedFileSizeLimit limit (1 << 20);
            ASSERT_TRUE (limit.isActive());
            result = AudioFileTools::convertTo2chWav (&reader, destination, 96000.0, 24, nullptr);
        }

        EXPECT_EQ (result.getErrorMessage(), "write error");
        // The failed conversion must not leave a partial file behind.
        EXPECT_FALSE (destination.exists());
    }
}
