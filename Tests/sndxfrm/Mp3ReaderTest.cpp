#include "Mp3Mp4Fixtures.h"

#include "common/reader/FileReader/FileReadMp3.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using sndxfrm::FileReadMp3;
using sndxfrm::Float2;

namespace
{
// ffmpeg reads the LAME tag as we do: both drop the header frame, the
// encoder delay and the decoder delay, so the frames line up. Without a tag
// (LAME writes none for MPEG-2 here) ffmpeg drops nothing, and we drop the
// decoder delay of 529 samples.
constexpr int decoderDelay = 529;

struct Mp3Case
{
    const char* file;
    int sampleRate;
    int channels;
    int samplesPerFrame;
    int bitRate;    // reported by getBitRate (0 for VBR)
    int audioStart; // samples of the header frame
    int offset;     // our frame n + offset is the reference decoder's frame n; also our length - its length
};

const Mp3Case mp3Cases[] = {
    { "mp3_cbr128_44k_stereo.mp3", 44100, 2, 1152, 128000, 1152, 0 },
    { "mp3_vbr_44k_stereo.mp3", 44100, 2, 1152, 0, 1152, 0 },
    { "mp3_mpeg2_22k_mono.mp3", 22050, 1, 576, 32000, 0, -decoderDelay },
    { "mp3_id3v2_id3v1_44k_stereo.mp3", 44100, 2, 1152, 96000, 1152, 0 },
};

class Mp3ReaderCases : public ::testing::TestWithParam<Mp3Case>
{
};
} // namespace

TEST_P (Mp3ReaderCases, DecodesLikeTheReferenceDecoder)
{
    const auto& c = GetParam();
    const auto file = test::compressedFixture (c.file);
    const auto ref = test::ReferenceDecode::load (file);

    FileReadMp3 reader;
    ASSERT_TRUE (reader.fileOpen (file.getFullPathName()));
    EXPECT_EQ (reader.getSampleRate(), c.sampleRate);
    EXPECT_EQ (reader.getChannelNum(), c.channels);
    EXPECT_EQ (reader.getBitSize(), 16);
    EXPECT_EQ (reader.getBitRate(), c.bitRate);
    EXPECT_EQ (reader.getAudioStart(), c.audioStart);

    // Exactly the encoded samples: nothing of the delays, nothing of the padding.
    EXPECT_NEAR (reader.getLength(), ref.frames + c.offset, 1);

    const auto decoded = test::readAll (reader, 1000);
    EXPECT_LT (test::maxDifference (decoded, ref, c.offset), 1.0e-3f);

    // Mono is delivered on both sides.
    if (c.channels == 1)
    {
        for (size_t i = 0; i < decoded.size(); i += 97)
            ASSERT_EQ (decoded[i].left, decoded[i].right);
    }
}

TEST_P (Mp3ReaderCases, RandomAccessMatchesSequentialReading)
{
    const auto& c = GetParam();
    const auto path = test::compressedFixture (c.file).getFullPathName();

    FileReadMp3 sequential;
    ASSERT_TRUE (sequential.fileOpen (path));
    const auto expected = test::readAll (sequential);

    FileReadMp3 reader;
    ASSERT_TRUE (reader.fileOpen (path));
    const int length = reader.getLength();

    // Jumps forward and back, into the middle of frames and across frame ends;
    // 20 frames of pre-roll let the bit reservoir settle, so the samples match
    // a sequential read once we are past the first few frames. Only the float
    // rounding of the synthesis filter may differ after a restart (an ulp).
    for (int start : { length / 2, 40 * c.samplesPerFrame + 17, length / 3 + 5, 30 * c.samplesPerFrame - 3, length - 10 })
        ASSERT_TRUE (test::readsLike (reader, start, 300, expected, 1.0e-6f)) << c.file;
}

INSTANTIATE_TEST_SUITE_P (Fixtures, Mp3ReaderCases, ::testing::ValuesIn (mp3Cases), [] (const auto& testInfo)
                          { return test::testNameFrom (testInfo.param.file); });

TEST (Mp3Reader, TagsAreNotMapped)
{
    const auto file = test::compressedFixture ("mp3_id3v2_id3v1_44k_stereo.mp3");
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto* b = static_cast<const uint8_t*> (bytes.getData());
    const auto tagEnd = 10 + ((b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9]);

    std::vector<sndxfrm::FileReader::FrameInfo> map;
    juce::MemoryInputStream stream (bytes, false);
    sndxfrm::Mp3FrameAnalyzer analyzer;
    long long skipped = 1;
    ASSERT_TRUE (analyzer.analyze (map, &stream, skipped));
    EXPECT_EQ (skipped, 0);

    ASSERT_FALSE (map.empty());
    EXPECT_EQ (map.front().offset, tagEnd);
    EXPECT_EQ (map.back().offset + (int) map.back().getByteSize(), (int) bytes.getSize() - 128);
    EXPECT_NE (map.front().size & 0x80000000u, 0u);
    EXPECT_EQ (analyzer.version, 1);
    EXPECT_EQ (analyzer.layer, 3);
}

TEST (Mp3Reader, XingHeaderAnnouncesTheTotal)
{
    juce::MemoryBlock bytes;
    test::compressedFixture ("mp3_vbr_44k_stereo.mp3").loadFileAsData (bytes);
    juce::MemoryInputStream stream (bytes, false);
    std::vector<sndxfrm::FileReader::FrameInfo> map;
    sndxfrm::Mp3FrameAnalyzer analyzer;
    long long skipped = 0;
    ASSERT_TRUE (analyzer.analyze (map, &stream, skipped));
    EXPECT_TRUE (analyzer.isVbr);
    // The Xing frame counts the audio frames, not itself.
    EXPECT_EQ (analyzer.announcedTotalSamples, ((int) map.size() - 1) * 1152);
}

TEST (Mp3Reader, HostileFilesFailCleanlyOrPlaySilence)
{
    test::ScopedTempDir dir;
    juce::MemoryBlock original;
    test::compressedFixture ("mp3_cbr128_44k_stereo.mp3").loadFileAsData (original);

    juce::Random random (4);
    juce::MemoryBlock noise (20000);

    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random.nextInt (256);

    // An ID3v2 tag claiming 256 MB, then frames.
    juce::MemoryBlock hugeTag;
    const uint8_t tagHeader[] = { 'I', 'D', '3', 3, 0, 0, 0x7f, 0x7f, 0x7f, 0x7f };
    hugeTag.append (tagHeader, sizeof (tagHeader));
    hugeTag.append (original.getData(), original.getSize());

    // Valid-looking sync words everywhere.
    juce::MemoryBlock syncs (4096);
    for (size_t i = 0; i < syncs.getSize(); ++i)
        syncs[i] = (char) (i % 2 == 0 ? 0xff : 0xfb);

    // Frames whose payload was overwritten: the map survives, decoding fails per frame.
    auto scrambled = original;
    for (size_t i = 2000; i < scrambled.getSize(); i += 7)
        scrambled[i] = (char) random.nextInt (256);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        bool mayOpen;
    };

    const Case cases[] = {
        { "empty.mp3", {}, false },
        { "short.mp3", juce::MemoryBlock (original.getData(), 3), false },
        { "noise.mp3", noise, true },
        { "truncated.mp3", juce::MemoryBlock (original.getData(), original.getSize() / 3), true },
        { "hugetag.mp3", hugeTag, false },
        { "syncs.mp3", syncs, true },
        { "scrambled.mp3", scrambled, true },
    };

    for (auto& c : cases)
    {
        const auto file = test::writeVariant (dir.get(), c.name, c.bytes);
        FileReadMp3 reader;
        const auto opened = reader.fileOpen (file.getFullPathName());

        if (! c.mayOpen)
        {
            EXPECT_FALSE (opened) << c.name;
        }

        if (opened)
        {
            EXPECT_TRUE (test::readsBoundedAndFinite (reader, (juce::int64) c.bytes.getSize(), true)) << c.name;

            // Whatever opens must read to the end without crashing or hanging.
            const auto frames = test::readAll (reader, 777);
            EXPECT_EQ ((int) frames.size(), reader.getLength()) << c.name;

            std::vector<Float2> tail (100);
            reader.fileRead (reader.getLength() - 10, tail.data(), 100);
            reader.fileRead (reader.getLength() / 2, tail.data(), 100);
        }
    }
}

TEST (Mp3Reader, LibraryIsSharedAndCounted)
{
    auto& library = sndxfrm::Mpg123DynamicLibraryHandle::getInstance();
    const auto before = library.getReferenceCount();

    {
        FileReadMp3 a, b;
        EXPECT_EQ (library.getReferenceCount(), before + 2);
        EXPECT_TRUE (library.getFunctions().isComplete());
    }

    EXPECT_EQ (library.getReferenceCount(), before);
    EXPECT_EQ (library.isLoaded(), before > 0);
}
