#include "Mp3Mp4Fixtures.h"

#include "common/reader/AudioReaderFactory.h"
#include "common/reader/FileReader/FileReadMp4.h"
#include "common/reader/FileReader/Mp4AtomParser.h"
#include "common/reader/FileReader/Mp4PrimingInfo.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using sndxfrm::Float2;

namespace
{
// The "onset" fixtures hold 40000 frames at 44.1 kHz that are loud from frame 0
// (see make_gapless_fixtures.sh). A gapless reader delivers exactly those.
struct GaplessCase
{
    const char* file;
    int length;
    int firstLoud; // first frame above -12 dBFS
};

const GaplessCase gaplessCases[] = {
    { "mp3_onset_cbr_lametag.mp3", 40000, 0 },
    { "mp3_onset_vbr_lametag.mp3", 40000, 0 },
    // No tag names the encoder's delay (576) and padding: only the decoder's
    // delay (529) is dropped from the 36 frames.
    { "mp3_onset_cbr_notag.mp3", 36 * 1152 - 529, 576 },
    { "mp3_onset_vbr_notag.mp3", 36 * 1152 - 529, 576 },
    { "aac_onset_editlist.m4a", 40000, 0 },
    { "aac_onset_itunsmpb.m4a", 40000, 0 },
    // ADTS names nothing: the decoder delay of one frame is dropped from the 41.
    { "aac_onset.aac", 40 * 1024, 0 },
    { "alac_onset.m4a", 40000, 0 },
};

std::unique_ptr<sndxfrm::AbstractReader> openOwnReader (const juce::File& file)
{
    sndxfrm::AudioReaderFactory factory;
    factory.addDefaultFactories();

    ::testing::internal::CaptureStdout();
    std::unique_ptr<sndxfrm::AbstractReader> reader (factory.createReaderFor (file.getFullPathName(), true));
    ::testing::internal::GetCapturedStdout();

    // The system reader behind the own ones would hide what they do.
    if (dynamic_cast<sndxfrm::AbstractFileReadDec*> (reader.get()) == nullptr)
        return {};

    return reader;
}

int firstLoudFrame (const std::vector<Float2>& frames)
{
    for (size_t i = 0; i < frames.size(); ++i)
        if (std::abs (frames[i].left) > 0.25f || std::abs (frames[i].right) > 0.25f)
            return (int) i;

    return -1;
}

class GaplessReaderCases : public ::testing::TestWithParam<GaplessCase>
{
};
} // namespace

TEST_P (GaplessReaderCases, DeliversTheEncodedSamplesFromFrameZero)
{
    const auto& c = GetParam();
    auto reader = openOwnReader (test::compressedFixture (c.file));
    ASSERT_NE (reader, nullptr) << c.file;

    EXPECT_EQ (reader->getSampleRate(), 44100);
    EXPECT_NEAR (reader->getLength(), c.length, 1);

    const auto decoded = test::readAll (*reader, 1000);
    EXPECT_NEAR (firstLoudFrame (decoded), c.firstLoud, 2);

    // Seeking stays sample-accurate: anywhere, and back to the very start.
    const auto length = reader->getLength();

    // (MP3's synthesis filter may round an ulp differently after a restart.)
    for (int start : { length / 2, 1, length - 7, 0, 1023, 4095 })
        ASSERT_TRUE (test::readsLike (*reader, start, 2000, decoded, 1.0e-6f)) << c.file;
}

INSTANTIATE_TEST_SUITE_P (Fixtures, GaplessReaderCases, ::testing::ValuesIn (gaplessCases));

TEST (GaplessReaders, LossyDecodesKeepFullResolutionAndOvers)
{
    // A square wave near full scale rings above it after any lossy codec;
    // the readers hand those overs on (the slot's writer clips once) and
    // deliver more than 16 bits everywhere.
    for (auto* name : { "mp3_overs.mp3", "aac_overs.m4a", "mp3_onset_vbr_lametag.mp3", "aac_onset.aac" })
    {
        auto reader = openOwnReader (test::compressedFixture (name));
        ASSERT_NE (reader, nullptr) << name;
        EXPECT_EQ (reader->getBitSize(), 16) << name; // what the source is described as

        const auto decoded = test::readAll (*reader);
        float peak = 0.0f;
        size_t offGrid = 0;

        for (auto& f : decoded)
        {
            peak = std::max ({ peak, std::abs (f.left), std::abs (f.right) });
            const auto scaled = f.left * 32768.0f;

            if (scaled != std::round (scaled))
                ++offGrid;
        }

        if (juce::String (name).contains ("overs"))
        {
            EXPECT_GT (peak, 1.05f) << name;
        }

        EXPECT_GT (offGrid, decoded.size() / 2) << name;
    }
}

TEST (GaplessReaders, SmpbTagText)
{
    struct Case
    {
        const char* text;
        bool valid;
        juce::int64 priming;
        juce::int64 duration;
    };

    const Case cases[] = {
        { " 00000000 00000840 000001CC 0000000000046C34 00000000 00000000", true, 0x840, 0x46c34 },
        { "00000000 00000400 00000000 0000000000000000", true, 0x400, -1 }, // no length stated
        { " 00000000 00000840", false, 0, -1 },
        { " 00000000 0000084G 000001CC 0000000000046C34", false, 0, -1 },
        { " 00000000 7FFFFFFF 000001CC 0000000000046C34", false, 0, -1 }, // priming beyond any encoder's
        { "", false, 0, -1 },
    };

    for (auto& c : cases)
    {
        sndxfrm::Mp4PrimingInfo info;
        EXPECT_EQ (info.parseSmpbText (c.text), c.valid) << c.text;

        if (c.valid)
        {
            EXPECT_EQ (info.priming, c.priming) << c.text;
            EXPECT_EQ (info.duration, c.duration) << c.text;
        }
    }
}

namespace
{
juce::uint32 get32 (const juce::MemoryBlock& bytes, size_t offset)
{
    const auto* p = static_cast<const uint8_t*> (bytes.getData()) + offset;
    return (juce::uint32) p[0] << 24 | (juce::uint32) p[1] << 16 | (juce::uint32) p[2] << 8 | p[3];
}

void put32 (juce::MemoryBlock& bytes, size_t offset, juce::uint32 value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = (char) (uint8_t) (value >> (24 - 8 * i));
}

/** Start of every box of a type, found by its name. */
std::vector<size_t> findBoxes (const juce::MemoryBlock& bytes, const char* type)
{
    std::vector<size_t> found;

    for (size_t i = 4; i + 4 <= bytes.getSize(); ++i)
        if (memcmp (static_cast<const char*> (bytes.getData()) + i, type, 4) == 0)
            found.push_back (i - 4);

    return found;
}
} // namespace

TEST (GaplessReaders, FragmentsEndWithTheAudioTheyHold)
{
    test::ScopedTempDir dir;
    const auto original = test::compressedFixture ("aac_lc_44k_stereo_fragmented.m4a");
    juce::MemoryBlock bytes;
    original.loadFileAsData (bytes);

    sndxfrm::FileReadMp4 plain;
    ASSERT_TRUE (plain.fileOpen (original.getFullPathName()));
    // Four fragments of 22 packets, no edit list; the last packet holds 136 frames.
    const auto length = plain.getLength();
    ASSERT_EQ (length, 87 * 1024 + 136);

    // Each fragment claims 16 times the duration per packet (the default in
    // "tfhd", after header, version, flags and track): its packets still
    // decode to 1024 frames each.
    auto longer = bytes;

    for (auto tfhd : findBoxes (bytes, "tfhd"))
        put32 (longer, tfhd + 16, 16 * 1024);

    // The last fragment's run points back into the first fragment's boxes
    // (the data offset in "trun" counts from its "moof"): nothing there is audio.
    auto misplaced = bytes;
    const auto moofs = findBoxes (bytes, "moof");
    put32 (misplaced, findBoxes (bytes, "trun").back() + 16, (juce::uint32) (juce::int32) ((juce::int64) moofs.front() - (juce::int64) moofs.back()));

    // The index claims a hundred times the real duration of each fragment
    // (version 1: references begin 32 bytes into the payload, 12 bytes each).
    auto bigIndex = bytes;
    const auto references = findBoxes (bytes, "sidx").front() + 8 + 32;

    for (size_t r = 0; r < 4; ++r)
        put32 (bigIndex, references + r * 12 + 4, 100 * get32 (bytes, references + r * 12 + 4));

    struct Case
    {
        const char* name;
        const juce::MemoryBlock& bytes;
        int expectedLength;
    };

    const Case cases[] = {
        { "longer.m4a", longer, length },
        { "misplaced.m4a", misplaced, 66 * 1024 },
        { "bigindex.m4a", bigIndex, length },
    };

    for (auto& c : cases)
    {
        const auto file = test::writeVariant (dir.get(), c.name, c.bytes);
        sndxfrm::FileReadMp4 reader;
        ::testing::internal::CaptureStdout();
        const auto opened = reader.fileOpen (file.getFullPathName());
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE (opened) << c.name;
        EXPECT_EQ (reader.getLength(), c.expectedLength) << c.name;

        // The parser that describes such files agrees.
        juce::FileInputStream stream (file);
        sndxfrm::Mp4AtomParser parser;
        ASSERT_TRUE (parser.parse (&stream, false)) << c.name;
        const auto& map = parser.getFrameMap();
        ASSERT_FALSE (map.empty()) << c.name;
        EXPECT_EQ (parser.getLength(), map.back().firstSample + map.back().sampleCount) << c.name;
    }
}
