/*
 * Checks FileReadAlac against two ALAC fixtures. It compares an FNV-1a hash of the decoded
 * integers with the hash stored for the reference decode, and also compares the float samples.
 * Further tests check that seeking reads what a sequential pass reads, and that truncated or
 * randomly damaged copies either fail to open or yield finite samples.
 */
#include "Mp3Mp4Fixtures.h"

#include "common/reader/FileReader/FileReadAlac.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using sndxfrm::FileReadAlac;
using sndxfrm::Float2;

namespace
{
/** FNV-1a over every decoded sample as a little-endian 32-bit integer, as the
    fixture script hashes the reference decode. */
juce::uint32 hashSamples (const std::vector<Float2>& frames, int channels, int bits)
{
    // The 32-bit FNV-1a offset basis. Each byte is then xored in and multiplied by the FNV prime.
    juce::uint32 hash = 0x811C9DC5u;

    auto add = [&hash, bits] (float value)
    {
        // Scales the float back to an integer of the file's bit depth. At 16 bits, 0.5 · 2¹⁵ =
        // 16384. lrint rounds to the nearest integer, so small float error does not change the
        // result.
        const auto sample = (int32_t) std::lrint ((double) value * std::ldexp (1.0, bits - 1));

        // Takes the four bytes lowest first, which is the little-endian order the reference hash
        // uses. Negative samples contribute their two's-complement bytes.
        for (int i = 0; i < 4; ++i)
        {
            hash ^= (uint8_t) ((uint32_t) sample >> (8 * i));
            hash *= 0x01000193u;
        }
    };

    for (auto& frame : frames)
    {
        add (frame.left);

        // Mono frames hash only the left channel, so the number of hashed samples matches the
        // file's samples.
        if (channels == 2)
            add (frame.right);
    }

    return hash;
}
} // namespace

TEST (AlacReader, DecodesSampleForSample)
{
    struct Case
    {
        const char* file;
        int sampleRate;
        int channels;
        int bits;
    };

    for (const auto& c : { Case{ "alac_16_44k_stereo.m4a", 44100, 2, 16 }, Case{ "alac_24_48k_mono.m4a", 48000, 1, 24 } })
    {
        const auto file = test::compressedFixture (c.file);
        const auto ref = test::ReferenceDecode::load (file);

        FileReadAlac reader;
        ASSERT_TRUE (reader.fileOpen (file.getFullPathName())) << c.file;
        EXPECT_EQ (reader.getSampleRate(), c.sampleRate);
        EXPECT_EQ (reader.getChannelNum(), c.channels);
        EXPECT_EQ (reader.getBitSize(), c.bits);
        // Unlike AAC, the length must equal the reference exactly, with no offset.
        EXPECT_EQ (reader.getLength(), ref.frames);

        const auto decoded = test::readAll (reader, 1234);
        // A matching hash means every sample's integer equals the reference. The float comparison
        // below also catches a wrong scale.
        EXPECT_EQ (hashSamples (decoded, c.channels, c.bits), ref.fnv) << c.file;
        EXPECT_LT (test::maxDifference (decoded, ref, 0), 1.0e-6f);
    }
}

TEST (AlacReader, RandomAccessMatchesSequentialReading)
{
    const auto path = test::compressedFixture ("alac_16_44k_stereo.m4a").getFullPathName();
    FileReadAlac sequential, reader;
    ASSERT_TRUE (sequential.fileOpen (path));
    ASSERT_TRUE (reader.fileOpen (path));
    const auto expected = test::readAll (sequential);
    const auto length = reader.getLength();

    // Starts on both sides of multiples of 4096 frames. The read from length − 3 runs 4997 frames
    // past the end.
    for (int start : { length / 2, 4095, 4096, 3 * 4096 + 7, 1, length - 3 })
        ASSERT_TRUE (test::readsLike (reader, start, 5000, expected));
}

TEST (AlacReader, HostileFilesFailCleanlyOrPlaySilence)
{
    test::ScopedTempDir dir;
    juce::Random random (3);
    juce::MemoryBlock bytes;
    test::compressedFixture ("alac_24_48k_mono.m4a").loadFileAsData (bytes);

    std::vector<juce::MemoryBlock> variants;

    // Truncated copies every 2311 bytes, from empty up to just below the full size.
    for (size_t cut = 0; cut < bytes.getSize(); cut += 2311)
        variants.emplace_back (bytes.getData(), cut);

    // Thirty copies, each with ten bytes set to random values anywhere in the file. The seed is
    // fixed, so the copies are the same on every run.
    for (int round = 0; round < 30; ++round)
    {
        auto damaged = bytes;

        for (int i = 0; i < 10; ++i)
            damaged[(size_t) random.nextInt ((int) damaged.getSize())] = (char) random.nextInt (256);

        variants.push_back (damaged);
    }

    int index = 0;

    for (auto& variant : variants)
    {
        const auto file = test::writeVariant (dir.get(), juce::String (index++) + ".m4a", variant);
        FileReadAlac reader;

        ::testing::internal::CaptureStdout();
        const auto opened = reader.fileOpen (file.getFullPathName());
        ::testing::internal::GetCapturedStdout();

        if (opened)
        {
            const auto frames = test::readAll (reader, 999);
            std::vector<Float2> block (300);
            // A read starting a third of the way in, after the full pass above has run.
            reader.fileRead (reader.getLength() / 3, block.data(), 300);

            for (auto& f : frames)
                ASSERT_TRUE (std::isfinite (f.left) && std::isfinite (f.right));
        }
    }
}
