/*
 * Checks the AAC readers against fixture files and their reference decodes. MP4 and M4A containers
 * go through FileReadMp4, and raw ADTS streams go through FileReadAac. A parameterized suite
 * compares the decoded samples with the reference, allowing for a per-case frame offset, and
 * checks that seeking reads the same samples as a sequential pass. Further tests cover how the
 * factory picks a reader from file content, the messages FileReadMp4 prints when it declines a
 * file, a file patched to signal SBR, an ID3 tag in front of ADTS, and truncated or randomly
 * damaged files. Output the readers print to stdout is captured, so it stays out of the test log.
 */
#include "Mp3Mp4Fixtures.h"

#include "common/reader/AudioReaderFactory.h"
#include "common/reader/FileReader/FileReadAac.h"
#include "common/reader/FileReader/FileReadAlac.h"
#include "common/reader/FileReader/FileReadMp3.h"
#include "common/reader/FileReader/FileReadMp4.h"
#include "common/reader/JuceAudioReaderWrapper.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using sndxfrm::Float2;

namespace
{
// One fixture file, together with the format, rate and channel count the reader must report.
struct AacCase
{
    const char* file;
    bool adts;
    int sampleRate;
    int channels;
    // With −1024, the reference decoder's frame 1024 is our frame 0.
    int offset; // our frame n + offset is the reference decoder's frame n
};

// Both ffmpeg and we drop the encoder delay that the edit list of a whole
// ".m4a" names; fragmented files here have no edit list, so neither drops
// anything. In ADTS we drop the standard decoder delay of one frame, which
// ffmpeg 5.1 keeps.
const AacCase aacCases[] = {
    { "aac_lc_44k_stereo.m4a", false, 44100, 2, 0 },
    { "aac_lc_48k_mono.mp4", false, 48000, 1, 0 },
    { "aac_two_tracks.m4a", false, 48000, 1, 0 },
    { "aac_lc_44k_stereo_fragmented.m4a", false, 44100, 2, 0 },
    { "aac_lc_22k_mono.m4a", false, 22050, 1, 0 },
    { "aac_lc_44k_stereo.aac", true, 44100, 2, -1024 },
    // The ADTS scan doubles rates of 24 kHz and below; the decoder delivers
    // plain AAC-LC at its own rate, and that is what we report.
    { "aac_lc_22k_mono.aac", true, 22050, 1, -1024 },
};

// Picks the reader only by the adts flag: FileReadAac for ADTS, FileReadMp4 for everything else.
std::unique_ptr<sndxfrm::AbstractFileReadDec> makeReader (bool adts)
{
    if (adts)
        return std::make_unique<sndxfrm::FileReadAac>();

    return std::make_unique<sndxfrm::FileReadMp4>();
}

class AacReaderCases : public ::testing::TestWithParam<AacCase>
{
};

// Runs fileOpen while stdout is captured. It returns the printed text and passes the open result
// out through opened. The capture is ended on every path, because GetCapturedStdout runs whether
// the open succeeds or fails.
juce::String captureOpen (sndxfrm::AbstractReader& reader, const juce::File& file, bool& opened)
{
    ::testing::internal::CaptureStdout();
    opened = reader.fileOpen (file.getFullPathName());
    return ::testing::internal::GetCapturedStdout();
}
} // namespace

TEST_P (AacReaderCases, DecodesLikeTheReferenceDecoder)
{
    const auto& c = GetParam();
    const auto file = test::compressedFixture (c.file);
    // The reference decode is loaded for the same fixture file and gives the frame count and the
    // samples to compare against.
    const auto ref = test::ReferenceDecode::load (file);

    auto reader = makeReader (c.adts);
    ASSERT_TRUE (reader->fileOpen (file.getFullPathName()));
    EXPECT_EQ (reader->getSampleRate(), c.sampleRate);
    EXPECT_EQ (reader->getChannelNum(), c.channels);
    // AAC readers report 16 bits whatever the fixture's rate or channel count.
    EXPECT_EQ (reader->getBitSize(), 16);
    // The edit list may end the audio inside the last packet, where ffmpeg's
    // output (whole frames) does not.
    EXPECT_NEAR (reader->getLength(), ref.frames + c.offset, 1024);

    const auto decoded = test::readAll (*reader, 1000);
    // maxDifference lines up the two decodes using the case's offset. Every sample must then agree
    // within 1e-4.
    EXPECT_LT (test::maxDifference (decoded, ref, c.offset), 1.0e-4f);

    // A mono file must deliver the same value on both channels. Every 101st frame is checked.
    if (c.channels == 1)
    {
        for (size_t i = 0; i < decoded.size(); i += 101)
            ASSERT_EQ (decoded[i].left, decoded[i].right);
    }
}

TEST_P (AacReaderCases, RandomAccessMatchesSequentialReading)
{
    const auto& c = GetParam();
    const auto path = test::compressedFixture (c.file).getFullPathName();

    auto sequential = makeReader (c.adts);
    ASSERT_TRUE (sequential->fileOpen (path));
    // A sequential pass with a second reader gives the expected samples for every seek below.
    const auto expected = test::readAll (*sequential, 4096);

    auto reader = makeReader (c.adts);
    ASSERT_TRUE (reader->fileOpen (path));
    const int length = reader->getLength();

    // Each read is 2500 frames long. The read from length − 10 runs past the end. The starts come
    // in no set order, so the reader has to seek both backward and forward.
    for (int start : { length / 2, 17, length / 3 + 1023, 5000, length - 10, 0 })
        ASSERT_TRUE (test::readsLike (*reader, start, 2500, expected)) << c.file;
}

INSTANTIATE_TEST_SUITE_P (Fixtures, AacReaderCases, ::testing::ValuesIn (aacCases), [] (const auto& testInfo)
                          { return test::testNameFrom (testInfo.param.file); });

// Each fixture is copied under a name whose extension, or whose case, may not match its content.
// For example, i.m4a holds an ADTS stream. The reader the factory returns must therefore follow
// from the bytes and not from the name.
TEST (AacReader, FactoryPicksTheReaderByContent)
{
    test::ScopedTempDir dir;
    sndxfrm::AudioReaderFactory factory;
    factory.addDefaultFactories();

    struct Case
    {
        const char* fixture;
        const char* copyAs;
        const std::type_info* reader; // null: no reader takes it
    };

    const Case cases[] = {
        { "aac_lc_44k_stereo.m4a", "a.M4A", &typeid (sndxfrm::FileReadMp4) },
        { "aac_lc_48k_mono.mp4", "b.mp4", &typeid (sndxfrm::FileReadMp4) },
        { "alac_16_44k_stereo.m4a", "c.m4a", &typeid (sndxfrm::FileReadAlac) }, // the MP4 reader declines it
        { "alac_24_48k_mono.m4a", "d.MP4", &typeid (sndxfrm::FileReadAlac) },
        { "aac_lc_44k_stereo.aac", "e.AAC", &typeid (sndxfrm::FileReadAac) },
        { "mp3_vbr_44k_stereo.mp3", "f.Mp3", &typeid (sndxfrm::FileReadMp3) },
        // What the own readers decline goes to the system reader behind the fallback.
        { "aac_lc_48k_5_1.m4a", "g.m4a", &typeid (sndxfrm::JuceAudioReaderWrapper) },    // more than two channels
        { "alac_24_96k_mono.m4a", "h.m4a", &typeid (sndxfrm::JuceAudioReaderWrapper) },  // above 48 kHz
        { "aac_lc_44k_stereo.aac", "i.m4a", &typeid (sndxfrm::JuceAudioReaderWrapper) }, // ADTS is no MP4 file
    };

    for (auto& c : cases)
    {
        const auto copy = dir.get().getChildFile (c.copyAs);
        ASSERT_TRUE (test::compressedFixture (c.fixture).copyFileTo (copy));

        ::testing::internal::CaptureStdout();
        // Whatever the readers print while the factory probes the file is captured and thrown
        // away.
        std::unique_ptr<sndxfrm::AbstractReader> reader (factory.createReaderFor (copy.getFullPathName(), true));
        ::testing::internal::GetCapturedStdout();

        if (c.reader == nullptr)
        {
            EXPECT_EQ (reader, nullptr) << c.copyAs;
        }
        else
        {
            ASSERT_NE (reader, nullptr) << c.copyAs;
            // typeid on the dereferenced reader gives its dynamic class, so this checks the
            // concrete reader the factory chose.
            EXPECT_EQ (typeid (*reader), *c.reader) << c.copyAs;
            // The chosen reader must also have opened the file with at least one frame.
            EXPECT_GT (reader->getLength(), 0);
        }
    }
}

// FileReadMp4 declines an ALAC file and a 5.1 AAC file. What it prints first must be the expected
// message for each.
TEST (AacReader, Mp4ReaderExplainsWhyItDeclines)
{
    struct Case
    {
        const char* file;
        const char* message;
    };

    const Case cases[] = {
        { "alac_16_44k_stereo.m4a", "Atom取得失敗\n" },
        { "aac_lc_48k_5_1.m4a", "フォーマット未サポート\n" },
    };

    for (auto& c : cases)
    {
        sndxfrm::FileReadMp4 reader;
        bool opened = true;
        const auto output = captureOpen (reader, test::compressedFixture (c.file), opened);
        EXPECT_FALSE (opened);
        // The expected messages are not ASCII, so their bytes are read as UTF-8.
        EXPECT_TRUE (output.startsWith (juce::CharPointer_UTF8 (c.message))) << output;
        // After a failed open the reader holds no path.
        EXPECT_EQ (reader.getPath(), juce::String());
    }
}

TEST (AacReader, SbrSignallingDoublesTheRate)
{
    test::ScopedTempDir dir;
    juce::MemoryBlock bytes;
    test::compressedFixture ("aac_lc_22k_mono.m4a").loadFileAsData (bytes);

    // The AudioSpecificConfig ends with a backward-compatible extension whose
    // SBR flag is clear; set it, with 44.1 kHz as the extension rate.
    const uint8_t config[] = { 0x05, 0x80, 0x80, 0x80, 0x05, 0x13, 0x88, 0x56, 0xe5, 0x00 };
    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    const auto* end = data + bytes.getSize();
    const auto* found = std::search (data, end, std::begin (config), std::end (config));
    // The fixture must contain this exact byte sequence; otherwise the test stops here.
    ASSERT_NE (found, end);
    bytes[(size_t) (found - data) + 9] = (char) 0xa0;
    const auto patched = test::writeVariant (dir.get(), "sbr.m4a", bytes);

    sndxfrm::FileReadMp4 plain, sbr;
    ASSERT_TRUE (plain.fileOpen (test::compressedFixture ("aac_lc_22k_mono.m4a").getFullPathName()));
    ASSERT_TRUE (sbr.fileOpen (patched.getFullPathName()));

    // The decoder's output rate is the doubled 44100. getFileSampleRate still gives the 22050 from
    // the file, and the length counts frames at the doubled rate.
    EXPECT_EQ (plain.getSampleRate(), 22050);
    EXPECT_EQ (sbr.getSampleRate(), 44100);
    EXPECT_EQ (sbr.getFileSampleRate(), 22050);
    EXPECT_EQ (sbr.getLength(), 2 * plain.getLength());

    // The same tone, now at twice the rate: 1 s in is sample 22050 or 44100.
    const auto a = test::readAll (plain);
    const auto b = test::readAll (sbr);
    // Every frame that getLength counts is delivered.
    ASSERT_EQ ((int) b.size(), sbr.getLength());

    // The mean square of the left channel over count frames, starting at frame from.
    auto energy = [] (const std::vector<Float2>& frames, size_t from, size_t count)
    {
        double sum = 0.0;

        for (size_t i = from; i < from + count; ++i)
            sum += (double) frames[i].left * frames[i].left;

        return sum / (double) count;
    };

    // Both windows start 1 s in and last 0.2 s: 8820 frames at 44100 Hz, and 4410 frames at 22050
    // Hz. Their energies must agree within 20 %.
    EXPECT_NEAR (energy (b, 44100, 8820), energy (a, 22050, 4410), 0.2 * energy (a, 22050, 4410));
}

TEST (AacReader, AdtsAfterAnId3TagDecodesTheSame)
{
    test::ScopedTempDir dir;
    juce::MemoryBlock plain;
    const auto original = test::compressedFixture ("aac_lc_44k_stereo.aac");
    original.loadFileAsData (plain);

    // An ID3v2.4 tag of 1000 bytes (syncsafe size 0x07 0x68 = 1000).
    juce::MemoryBlock tagged;
    // The tag header is followed by 1000 zero bytes of tag body, and then by the unchanged ADTS
    // stream.
    const uint8_t header[] = { 'I', 'D', '3', 4, 0, 0, 0, 0, 0x07, 0x68 };
    tagged.append (header, sizeof (header));
    tagged.append (juce::MemoryBlock (1000, true).getData(), 1000);
    tagged.append (plain.getData(), plain.getSize());
    const auto file = test::writeVariant (dir.get(), "tagged.aac", tagged);

    sndxfrm::FileReadAac a, b;
    ASSERT_TRUE (a.fileOpen (original.getFullPathName()));
    ASSERT_TRUE (b.fileOpen (file.getFullPathName()));
    // Equal lengths mean the tag adds no frames.
    EXPECT_EQ (a.getLength(), b.getLength());

    const auto x = test::readAll (a);
    const auto y = test::readAll (b);

    // The left channels must match sample for sample, with no tolerance.
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ (x[i].left, y[i].left) << i;
}

// Builds variants of four fixtures, opens each with the matching reader, and requires that any
// file which opens has a length, can be read through and at two seek points, and yields only
// finite samples. The random source has a fixed seed, so every run builds the same variants.
TEST (AacReader, HostileFilesFailCleanlyOrPlaySilence)
{
    test::ScopedTempDir dir;
    juce::Random random (11);
    int index = 0;

    for (auto* name : { "aac_lc_44k_stereo.m4a", "aac_lc_44k_stereo_fragmented.m4a", "aac_lc_44k_stereo.aac", "aac_lc_22k_mono.aac" })
    {
        juce::MemoryBlock bytes;
        test::compressedFixture (name).loadFileAsData (bytes);
        // The fixture's extension decides both which reader is used and the extension of the
        // copies.
        const bool adts = juce::String (name).endsWith (".aac");
        std::vector<juce::MemoryBlock> variants;

        // Truncated copies: empty, 5 bytes, 40 bytes, one seventh, one half, and all but the last
        // byte.
        for (auto cut : { (size_t) 0, (size_t) 5, (size_t) 40, bytes.getSize() / 7, bytes.getSize() / 2, bytes.getSize() - 1 })
            variants.emplace_back (bytes.getData(), cut);

        for (int round = 0; round < 12; ++round)
        {
            auto damaged = bytes;

            // Damage the structure (headers and tables) and the audio alike.
            for (int i = 0; i < 20; ++i)
            {
                // Even rounds change only the first 1200 bytes, or the whole file if it is
                // shorter. Odd rounds change bytes anywhere in the file.
                const auto limit = round % 2 == 0 ? juce::jmin ((int) damaged.getSize(), 1200) : (int) damaged.getSize();
                damaged[(size_t) random.nextInt (limit)] = (char) random.nextInt (256);
            }

            variants.push_back (damaged);
        }

        // A further file of 30000 random bytes with no structure at all.
        juce::MemoryBlock noise (30000);
        for (size_t i = 0; i < noise.getSize(); ++i)
            noise[i] = (char) random.nextInt (256);
        variants.push_back (noise);

        for (auto& variant : variants)
        {
            // index keeps counting across all four fixtures, so no variant overwrites another's
            // file.
            const auto file = test::writeVariant (dir.get(), juce::String (index++) + (adts ? ".aac" : ".m4a"), variant);
            auto reader = makeReader (adts);

            ::testing::internal::CaptureStdout();
            const auto opened = reader->fileOpen (file.getFullPathName());
            ::testing::internal::GetCapturedStdout();

            // Failing to open is accepted. Only a file that opens is held to the checks below.
            if (opened)
            {
                EXPECT_GT (reader->getLength(), 0);
                const auto frames = test::readAll (*reader, 3000);
                std::vector<Float2> block (500);
                // One read starts mid-file. The other starts 5 frames before the end and runs 495
                // frames past it.
                reader->fileRead (reader->getLength() / 2, block.data(), 500);
                reader->fileRead (reader->getLength() - 5, block.data(), 500);

                for (auto& f : frames)
                    ASSERT_TRUE (std::isfinite (f.left) && std::isfinite (f.right));
            }
        }
    }
}
