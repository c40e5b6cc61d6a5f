/*
 * Tests the system audio reader path: files are opened through the default reader factory, or
 * through SystemAudioFormat directly, and checked for sample rate, channel count, length and
 * decoded samples. Fixture files carry a known left-channel sweep that is compared by RMS error
 * over their middle. AIFC and extensible WAV files are built in memory, written to a temporary
 * folder and read back. Multichannel cases compare the stereo fold-down with weighted sums of the
 * separate channels. One test checks that reads at scattered positions return exactly what a
 * chunked sequential read produced.
 */
#include "sndxfrm/AudioTestFiles.h"
#include "support/TestHelpers.h"

#include "common/reader/AudioReaderFactory.h"
#include "common/reader/JuceAudioReaderWrapper.h"
#include "common/reader/SystemAudioFormat.h"
#include "common/reader/SystemAudioFormatReader.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace test::audio;

namespace
{
// Resolves a fixture by subfolder and file name under the fixtures folder fixed at build time;
// whether the file exists is not checked here.
juce::File fixture (const char* folder, const char* name)
{
    return juce::File (ZENTO_TEST_FIXTURES_DIR).getChildFile (folder).getChildFile (name);
}

/** The fixture scripts' sweep: left a glide from 150 Hz to 3 kHz at 0.45. */
double sweepLeft (int frame, double rate, double seconds)
{
    const auto t = frame / rate;
    // The phase is 150·t + 2850·t²/(2·seconds), so the frequency is 150 + 2850·t/seconds and
    // reaches 3000 Hz at t = seconds; e.g. frame 4800 at 96000 Hz over 0.1 s gives t = 0.05 and
    // 1575 Hz.
    return 0.45 * std::sin (juce::MathConstants<double>::twoPi * (150.0 * t + 2850.0 * t * t / (2.0 * seconds)));
}

// A fresh factory with its default entries is built on each call; the raw reader it returns is
// taken into a unique_ptr, so a null result becomes an empty pointer.
std::unique_ptr<sndxfrm::AbstractReader> openWithFactory (const juce::File& file)
{
    sndxfrm::AudioReaderFactory factory;
    factory.addDefaultFactories();
    return std::unique_ptr<sndxfrm::AbstractReader> (factory.createReaderFor (file.getFullPathName(), true));
}

std::vector<sndxfrm::Float2> readAll (sndxfrm::AbstractReader& reader, int chunk)
{
    // One frame per sample of length; reads go in chunks of at most chunk frames, the last one
    // shortened, e.g. length 9600 with chunk 1000 gives nine reads of 1000 and one of 600.
    std::vector<sndxfrm::Float2> frames ((size_t) reader.getLength());

    for (int p = 0; p < reader.getLength(); p += chunk)
        reader.fileRead (p, frames.data() + p, juce::jmin (chunk, reader.getLength() - p));

    return frames;
}

/** RMS difference of the left channel against a reference over the middle. */
template <typename Reference>
double rmsError (const std::vector<sndxfrm::Float2>& frames, Reference reference)
{
    double sum = 0;
    // Only the middle 80 percent is compared so edge frames do not count, e.g. for 24000 frames
    // the indices 2400 up to 21599.
    const auto from = frames.size() / 10, to = frames.size() * 9 / 10;

    for (auto i = from; i < to; ++i)
    {
        const auto e = (double) frames[i].left - reference ((int) i);
        sum += e * e;
    }

    return std::sqrt (sum / (double) (to - from));
}

// Declared ahead because makeFloatAifc calls it before its definition below.
juce::MemoryBlock makeAifc (const char* type, int bits, int channels, int frames, const juce::MemoryBlock& samples);

/** A big-endian float AIFC ("fl32") of two channels of the ramp. */
juce::MemoryBlock makeFloatAifc (int frames)
{
    Bytes pcm;

    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
        {
            // Frames are interleaved left then right; each float's bit pattern is copied out with
            // memcpy and written big-endian, as fl32 samples are stored.
            const auto v = rampFloat (i, c);
            juce::uint32 bitsOfV;
            std::memcpy (&bitsOfV, &v, 4);
            pcm.u32be (bitsOfV);
        }

    return makeAifc ("fl32", 32, 2, frames, pcm.block());
}

/** An AIFC of the given compression type around the sample bytes. */
juce::MemoryBlock makeAifc (const char* type, int bits, int channels, int frames, const juce::MemoryBlock& samples)
{
    Bytes body;
    // The FORM body starts with the form type, then an FVER chunk of 4 bytes holding the format
    // version word.
    body.tag ("AIFC").tag ("FVER").u32be (4).u32be (0xA2805140);
    // The size 24 counts channels (2), frames (4), bits (2), the 10-byte extended rate, the 4-byte
    // type and two closing bytes.
    body.tag ("COMM").u32be (24).u16be (channels).u32be ((juce::uint32) frames).u16be (bits);
    // The sample rate of every file built here is 48000 Hz, stored as an 80-bit extended float.
    writeExtended (body, 48000);
    body.tag (type).byte (0).byte (0);
    // The SSND size is the sample bytes plus 8 for its offset and block-size words, both zero
    // here.
    body.tag ("SSND").u32be ((juce::uint32) samples.getSize() + 8).u32be (0).u32be (0).raw (samples.getData(), samples.getSize());

    Bytes file;
    const auto b = body.block();
    // The FORM size counts only the body, not the FORM tag or the size word itself.
    file.tag ("FORM").u32be ((juce::uint32) b.getSize()).raw (b.getData(), b.getSize());
    return file.block();
}

} // namespace

TEST (SystemReader, OpensWhatTheOwnReadersLeave)
{
    // Each case gives the expected format, the duration of the sweep its samples follow and the
    // RMS bound: 0.01 for the lossy codecs, tighter for the lossless ones.
    struct Case
    {
        const char* folder;
        const char* name;
        int rate, channels, length;
        double seconds;     // of the sweep in the file
        double maxRmsError; // against the sweep's left channel
        bool lossy;
    };

    const Case cases[] = {
        { "compressed", "alac_24_96k_mono.m4a", 96000, 1, 9600, 0.1, 1e-6, false },
        { "system", "vorbis_44k_stereo.oga", 44100, 2, 22050, 0.5, 0.01, true },
        { "system", "opus_48k_stereo.opus", 48000, 2, 24000, 0.5, 0.01, true },
        { "system", "flac_96k_stereo.flac", 96000, 2, 9600, 0.1, 1e-4, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto reader = openWithFactory (fixture (c.folder, c.name));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getSampleRate(), c.rate);
        EXPECT_EQ (reader->getChannelNum(), c.channels);
        // The lengths match the sweep durations, e.g. 9600 frames at 96000 Hz is 0.1 s and 22050
        // at 44100 Hz is 0.5 s.
        EXPECT_EQ (reader->getLength(), c.length);

        const auto frames = readAll (*reader, 1000);
        EXPECT_LT (rmsError (frames, [&] (int i)
                             { return sweepLeft (i, c.rate, c.seconds); }),
                   c.maxRmsError);

        // A mono file must come out with the same value in left and right of every frame.
        if (c.channels == 1)
        {
            for (const auto& f : frames)
                ASSERT_EQ (f.left, f.right);
        }
    }
}

// A float AIFC must reach the JUCE wrapper and come back bit for bit; chunks of 777 split 3000
// frames as three full reads and one of 669.
TEST (SystemReader, FloatAifcIsReadExactly)
{
    test::ScopedTempDir dir;
    const auto file = dir / "float.aifc";
    ASSERT_TRUE (writeFile (file, makeFloatAifc (3000)));

    auto reader = openWithFactory (file);
    ASSERT_NE (reader, nullptr);
    // typeid on the dereferenced reader gives its dynamic type, so a subclass of the wrapper would
    // fail this check.
    EXPECT_EQ (typeid (*reader), typeid (sndxfrm::JuceAudioReaderWrapper));
    EXPECT_EQ (reader->getSampleRate(), 48000);
    ASSERT_EQ (reader->getLength(), 3000);

    const auto frames = readAll (*reader, 777);

    for (int i = 0; i < 3000; ++i)
    {
        ASSERT_EQ (frames[(size_t) i].left, rampFloat (i, 0)) << i;
        ASSERT_EQ (frames[(size_t) i].right, rampFloat (i, 1)) << i;
    }
}

// For u-law and a-law AIFC, one byte per sample is expanded to a float; the expected magnitudes
// are the largest decoded values over 32768.
TEST (SystemReader, TelephoneLawAifcIsDecoded)
{
    test::ScopedTempDir dir;

    // Alternating codes for the largest positive and negative values.
    for (const auto& [type, positive, negative, value] : { std::tuple{ "ulaw", 0x80, 0x00, 32124.0f / 32768.0f }, { "alaw", 0xaa, 0x2a, 32256.0f / 32768.0f } })
    {
        SCOPED_TRACE (type);
        Bytes samples;

        for (int i = 0; i < 1000; ++i)
            samples.byte (i % 2 == 0 ? positive : negative);

        const auto file = dir / "law.aifc";
        ASSERT_TRUE (writeFile (file, makeAifc (type, 16, 1, 1000, samples.block())));
        auto reader = openWithFactory (file);
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->getLength(), 1000);
        sndxfrm::Float2 frames[2];
        // Frame 500 is even and holds the positive code, frame 501 the negative one; on this mono
        // file the right channel of the second frame is checked.
        reader->fileRead (500, frames, 2);
        EXPECT_FLOAT_EQ (frames[0].left, value);
        EXPECT_FLOAT_EQ (frames[1].right, -value);
    }
}

TEST (SystemReader, DeclaredSurroundLayoutsAreFoldedToStereo)
{
    test::ScopedTempDir dir;
    // 1/√2, the weight of every channel mixed into a side besides its own front channel.
    constexpr float a = 0.70710678f;

    // 7.1 declared by its channel mask: FL FR FC LFE BL BR SL SR.
    const std::vector<int> values{ 8000, -4000, 2000, 30000, 1000, -1000, 500, 3000 };
    const auto file = dir / "surround.wav";
    ASSERT_TRUE (writeFile (file, makeExtensibleWav (8, 0x63f, values, 4800)));

    auto reader = openWithFactory (file);
    ASSERT_NE (reader, nullptr);
    // The channel count reported is the file's own, 8, although each frame read is stereo.
    EXPECT_EQ (reader->getChannelNum(), 8);
    sndxfrm::Float2 frame;
    reader->fileRead (100, &frame, 1);

    const auto v = [&values] (int c)
    { return (float) values[(size_t) c] / 32768.0f; };
    // Each side takes its front channel plus centre, back and side at weight a, with the LFE
    // (index 3) left out; dividing by 1 + 3a ≈ 3.121 keeps the sum in range, e.g. left = (8000 +
    // a·3500)/32768/3.121 ≈ 0.1024.
    const auto norm = 1.0f + 3.0f * a;
    EXPECT_NEAR (frame.left, (v (0) + a * v (2) + a * v (4) + a * v (6)) / norm, 1e-6f);
    EXPECT_NEAR (frame.right, (v (1) + a * v (2) + a * v (5) + a * v (7)) / norm, 1e-6f);

    // Full scale everywhere cannot clip.
    const auto loud = dir / "loud.wav";
    // With 32767 in every channel the weights cancel the norm, so left = 32767/32768 ≈ 0.99997,
    // just under 1.
    ASSERT_TRUE (writeFile (loud, makeExtensibleWav (8, 0x63f, std::vector<int> (8, 32767), 480)));
    auto loudReader = openWithFactory (loud);
    ASSERT_NE (loudReader, nullptr);
    loudReader->fileRead (10, &frame, 1);
    EXPECT_LE (frame.left, 1.0f);
    EXPECT_GT (frame.left, 0.99f);

    // Without a declared layout the first and last channel are kept.
    const auto plain = dir / "plain.wav";
    // A channel mask of 0 declares no layout, so only channels 0 and 7 reach left and right.
    ASSERT_TRUE (writeFile (plain, makeExtensibleWav (8, 0, values, 480)));
    auto plainReader = openWithFactory (plain);
    ASSERT_NE (plainReader, nullptr);
    plainReader->fileRead (10, &frame, 1);
    EXPECT_FLOAT_EQ (frame.left, v (0));
    EXPECT_FLOAT_EQ (frame.right, v (7));
}

TEST (SystemReader, FiveOneAacIsAStandardStereoDownmix)
{
    // The own MP4 reader leaves 5.1 to the system reader, which folds it.
    const auto file = fixture ("compressed", "aac_lc_48k_5_1.m4a");
    auto reader = openWithFactory (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getChannelNum(), 6);
    // 14400 frames at 48000 Hz is 0.3 s.
    EXPECT_EQ (reader->getLength(), 14400);
    const auto frames = readAll (*reader, 4096);

    // Against the six decoded channels: FL FR FC LFE BL BR.
    sndxfrm::SystemAudioFormat format;
    auto stream = file.createInputStream();
    ASSERT_NE (stream, nullptr);
    // Reading the same file straight through SystemAudioFormat gives all six channels as the
    // reference for the fold-down.
    std::unique_ptr<juce::AudioFormatReader> all (format.createReaderFor (stream.release(), true));
    ASSERT_NE (all, nullptr);
    ASSERT_EQ (all->numChannels, 6u);
    juce::AudioBuffer<float> channels (6, 14400);
    all->read (&channels, 0, 14400, 0, true, true);

    constexpr float a = 0.70710678f;
    // With no side pair in 5.1, each side gets front plus centre and one back at weight a, so the
    // norm is 1 + 2a ≈ 2.414; the LFE (index 3) is again dropped.
    const auto norm = 1.0f + 2.0f * a;

    for (int i = 0; i < 14400; ++i)
    {
        const auto c = [&] (int ch)
        { return channels.getSample (ch, i); };
        ASSERT_NEAR (frames[(size_t) i].left, (c (0) + a * c (2) + a * c (4)) / norm, 1e-6f) << i;
        ASSERT_NEAR (frames[(size_t) i].right, (c (1) + a * c (2) + a * c (5)) / norm, 1e-6f) << i;
    }

    // A silent centre would leave its weight untested, so the reference must have real level
    // there.
    EXPECT_GT (channels.getMagnitude (2, 0, 14400), 0.1f); // the centre does carry audio
}

TEST (SystemReader, RandomAccessDeliversWhatSequentialReadingDoes)
{
    const std::pair<const char*, const char*> files[] = {
        { "compressed", "alac_24_96k_mono.m4a" },
        { "compressed", "aac_lc_48k_5_1.m4a" },
        { "compressed", "mp3_vbr_44k_stereo.mp3" },
        { "compressed", "aac_lc_44k_stereo.aac" },
        { "system", "vorbis_44k_stereo.oga" },
        { "system", "opus_48k_stereo.opus" },
        { "system", "flac_96k_stereo.flac" },
    };

    for (const auto& [folder, name] : files)
    {
        SCOPED_TRACE (name);
        // The system reader itself, whatever reader the factory would pick.
        sndxfrm::SystemAudioFormat format;
        auto stream = fixture (folder, name).createInputStream();
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
        ASSERT_NE (reader, nullptr);
        const auto length = (int) reader->lengthInSamples;
        // More than 4000 frames keeps every position below, such as 2049 and length − 300, inside
        // the file with room for a read.
        ASSERT_GT (length, 4000);

        juce::AudioBuffer<float> sequential ((int) reader->numChannels, length);

        for (int p = 0; p < length; p += 1000)
            reader->read (&sequential, p, juce::jmin (1000, length - p), p, true, true);

        // The positions jump forward and backward and hit both ends, so every read seeks away from
        // where the last one stopped.
        const int positions[] = { length - 300, 17, length / 2, 2049, 0, length / 3, length - 1 };

        for (const auto position : positions)
        {
            // Reads near the end are cut short, e.g. length − 300 reads 300 frames and length − 1
            // reads one.
            const auto n = juce::jmin (500, length - position);
            juce::AudioBuffer<float> part ((int) reader->numChannels, n);
            reader->read (&part, 0, n, position, true, true);

            for (int ch = 0; ch < part.getNumChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (part.getSample (ch, i), sequential.getSample (ch, position + i)) << "position " << position << " frame " << i;
        }
    }
}
