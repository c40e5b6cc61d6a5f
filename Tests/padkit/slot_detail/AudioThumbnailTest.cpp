/*
 * Checks how AudioThumbnail reduces WAV files into levels per block of 512 frames, draws those
 * levels and stores them as cache records. The fixture owns a temporary directory, a format
 * manager, a 20-entry cache and one thumbnail. load() hands a file to the thumbnail and runs the
 * message loop until the reduction finishes, and draw() paints one mono picture into a fresh
 * image. Each test writes its own WAVs and judges the result by which rows and columns get
 * painted, by comparing saved records byte for byte, or by what loadFrom accepts.
 */
#include "padkit/slot_detail/AudioThumbnail.h"
#include "padkit/slot_detail/PcmLevelScanner.h"
#include "padkit/slot_detail/WaveformTestHelpers.h"
#include "padkit/ui/UiTestHelpers.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::slot_detail::AudioThumbnail;
using padkit::slot_detail::PcmLevelScanner;
using namespace test::waveform;

constexpr double rate = 96000.0;

struct ThumbnailFixture : ::testing::Test
{
    // Without registered formats the manager could make no reader for the WAVs the tests write,
    // and every source would fail to open.
    ThumbnailFixture() { formats.registerBasicFormats(); }

    /** Points the thumbnail at a file and waits for its reduction. */
    bool load (AudioThumbnail& thumb, const juce::File& file)
    {
        // A source that cannot be opened fails load at once; otherwise the result is whatever
        // test::pumpUntil reports while waiting for the reduction.
        const auto opened = thumb.setSource (new juce::FileInputSource (file));
        return opened && test::pumpUntil ([&]
                                          { return thumb.isFullyLoaded(); });
    }

    juce::Image draw (AudioThumbnail& thumb, int width, int height, double start, double end, bool alignBottom = true)
    {
        // The image is cleared to black, and an RGB image reads back with full alpha, which
        // paintedRows needs before it counts a pixel.
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::Graphics g (image);
        g.setColour (ink);
        // start and end are in seconds of the file; alignBottom picks between a picture standing
        // on the bottom edge and one centred, as the shapes table expects.
        thumb.drawChannelMono (g, image.getBounds(), start, end, alignBottom, 1.0f);
        return image;
    }

    test::ScopedTempDir dir;
    juce::AudioFormatManager formats;
    // Thumbnails that the tests build later share this cache, so a finished reduction stored here
    // can serve a second thumbnail of the same file.
    juce::AudioThumbnailCache cache{ 20 };
    // 512 frames per thumbnail sample; the burst test and the block-size byte in the cache test
    // both assume this.
    AudioThumbnail thumbnail{ 512, formats, cache };
};

struct ShapeCase
{
    const char* name;
    float leftPeak, rightPeak;
    bool alignBottom;
    // Half-open, like the result of paintedRows; an empty range means nothing may be painted.
    juce::Range<int> rows; // in an image 100 px high
};

// 0.5 s over 40 px: 1200 frames a pixel, drawn from the reduced levels.
const ShapeCase shapes[] = {
    { "silence draws nothing", 0.0f, 0.0f, true, {} },
    { "full scale fills from the bottom", 1.0f, 1.0f, true, { 0, 100 } },
    { "one silent channel halves the height", 1.0f, 0.0f, true, { 50, 100 } },
    { "one silent channel stays centred", 1.0f, 0.0f, false, { 25, 75 } },
    { "half scale is centred", 0.5f, 0.5f, false, { 25, 75 } },
    { "half scale stands on the bottom", 0.5f, 0.5f, true, { 50, 100 } },
};

// The channels are averaged: with peaks 1.0 and 0.0 the mean is 0.5, so 50 of the 100 rows are
// filled. That gives rows 50 to 100 standing on the bottom and 25 to 75 centred. Columns 2 to 37
// are checked, and each end of the painted run may be off by one row.
TEST_F (ThumbnailFixture, DrawsTheAveragedShapeOfAllChannels)
{
    for (const auto& c : shapes)
    {
        SCOPED_TRACE (c.name);
        // 48000 frames at 96 kHz are exactly the 0.5 s drawn below.
        const auto file = writeWav (dir / (juce::String (c.name) + ".wav"), rate, 48000, 2, [&] (int ch, int i)
                                    { return sine (rate, i, ch == 0 ? c.leftPeak : c.rightPeak); });
        ASSERT_TRUE (load (thumbnail, file));

        const auto image = draw (thumbnail, 40, 100, 0.0, 0.5, c.alignBottom);

        if (c.rows.isEmpty())
        {
            EXPECT_TRUE (paintedColumns (image).isEmpty());
            continue;
        }

        for (int x = 2; x < 38; ++x)
        {
            const auto rows = paintedRows (image, x);
            EXPECT_NEAR (rows.getStart(), c.rows.getStart(), 1) << "column " << x;
            EXPECT_NEAR (rows.getEnd(), c.rows.getEnd(), 1) << "column " << x;
        }
    }
}

// When a pixel covers fewer frames than one block, the picture must come from the file's samples;
// the narrow burst shows which source was drawn.
TEST_F (ThumbnailFixture, ReadsExactLevelsFromTheFileWhenAPixelSpansLessThanAThumbnailSample)
{
    // One short full-swing burst inside the third block of 512 frames.
    const auto file = writeWav (dir / "burst.wav", rate, 4096, 2, [] (int, int i)
                                { return i >= 1024 && i < 1088 ? (i % 2 == 0 ? 0.8f : -0.8f) : 0.0f; });
    // The burst covers frames 1024 to 1087. At 64 frames a pixel that is only column 1024 / 64 =
    // 16. At 1024 frames a pixel its block, frames 1024 to 1535, falls in column 1, which covers
    // frames 1024 to 2047.
    ASSERT_TRUE (load (thumbnail, file));

    // 64 frames a pixel: only the burst's own column, not the whole block of 512.
    EXPECT_EQ (paintedColumns (draw (thumbnail, 32, 50, 0.0, 2048 / rate)), juce::Array<int> ({ 16 }));

    // 1024 frames a pixel: the reduced levels, one column per two blocks.
    EXPECT_EQ (paintedColumns (draw (thumbnail, 4, 50, 0.0, 4096 / rate)), juce::Array<int> ({ 1 }));
}

// For each layout, one thumbnail is fed the file through setSource and one the framework's reader;
// they must save identical records and draw identical close-ups.
TEST_F (ThumbnailFixture, TheWavFastPathGivesTheReadersLevels)
{
    // The framework writes 32 bits as float, which stays with the reader.
    const std::pair<int, int> layouts[] = { { 16, 2 }, { 24, 2 }, { 32, 2 }, { 24, 1 }, { 16, 3 } };

    for (const auto& [bits, channels] : layouts)
    {
        SCOPED_TRACE (juce::String (bits) + " bits, " + juce::String (channels) + " channels");
        // Each channel gets its own frequency and a peak of 0.3 plus 0.2 per channel index, with
        // 0.4 added on every 997th frame. 70000 frames make 136 blocks of 512 and a last partial
        // block of 368.
        const auto file = writeWav (
            dir / ("layout" + juce::String (bits) + "x" + juce::String (channels) + ".wav"), rate, 70000, channels, [] (int ch, int i)
            { return sine (rate, i * (ch + 1), 0.3f + 0.2f * (float) ch) + (i % 997 == 0 ? 0.4f : 0.0f); },
            bits);

        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        // Since the scanner is made for every layout but 32 bits, the 16- and 24-bit rounds
        // compare the scanner against the reader.
        EXPECT_EQ (PcmLevelScanner::create (file.createInputStream(), *reader) != nullptr, bits != 32);

        // From the file's bytes...
        juce::AudioThumbnailCache fastCache (1);
        // Each thumbnail has its own one-entry cache, so neither can be filled from the other's
        // record.
        AudioThumbnail fast (512, formats, fastCache);
        fast.setSource (new juce::FileInputSource (file));

        // ...and through the framework's reader alone.
        juce::AudioThumbnailCache readerCache (1);
        AudioThumbnail throughReader (512, formats, readerCache);
        throughReader.setReader (formats.createReaderFor (file), 1);

        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return fast.isFullyLoaded() && throughReader.isFullyLoaded(); }));

        juce::MemoryOutputStream a, b;
        fast.saveTo (a);
        throughReader.saveTo (b);
        EXPECT_TRUE (a.getMemoryBlock() == b.getMemoryBlock());

        // Close up both read the file again.
        EXPECT_TRUE (test::ui::sameImages (draw (fast, 50, 40, 0.01, 0.01 + 50 * 100 / rate), draw (throughReader, 50, 40, 0.01, 0.01 + 50 * 100 / rate)));
    }
}

// A record from saveTo starts with jatm. loadFrom takes a record back only with that magic, the
// same block size and its full length, and a refused record leaves the target as it was.
TEST_F (ThumbnailFixture, CacheRecordsRoundTripAndForeignDataIsRefused)
{
    const auto file = writeWav (dir / "tone.wav", rate, 20000, 2, [] (int ch, int i)
                                { return sine (rate, i, ch == 0 ? 0.9f : 0.3f); });
    ASSERT_TRUE (load (thumbnail, file));

    juce::MemoryOutputStream record;
    thumbnail.saveTo (record);
    const auto good = record.getMemoryBlock();
    ASSERT_EQ (std::memcmp (good.getData(), "jatm", 4), 0);

    // The cache gives a second thumbnail of the same file its picture at once.
    {
        // No pumping here: on the same cache the second thumbnail is complete straight after
        // setSource.
        AudioThumbnail second (512, formats, cache);
        second.setSource (new juce::FileInputSource (file));
        EXPECT_TRUE (second.isFullyLoaded());
        EXPECT_TRUE (test::ui::sameImages (draw (second, 40, 50, 0.0, 20000 / rate), draw (thumbnail, 40, 50, 0.0, 20000 / rate)));
    }

    auto withMagic = good;
    std::memcpy (withMagic.getData(), "riff", 4);
    auto otherBlockSize = good;
    otherBlockSize[5] = 1; // 512 becomes 256
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);

    struct RecordCase
    {
        const char* name;
        const juce::MemoryBlock* data;
        bool accepted;
    };

    const RecordCase records[] = {
        { "own record", &good, true },
        { "not jatm", &withMagic, false },
        { "other block size", &otherBlockSize, false },
        { "cut short", &truncated, false },
    };

    for (const auto& c : records)
    {
        SCOPED_TRACE (c.name);
        AudioThumbnail target (512, formats, cache);
        // This gives a known state to compare against: one channel, 1000 frames at 44100 Hz (about
        // 0.0227 s), which a refused record must leave in place.
        target.reset (1, 44100.0, 1000);

        juce::MemoryInputStream in (*c.data, false);
        EXPECT_EQ (target.loadFrom (in), c.accepted);
        // An accepted record brings the file's 20000 frames at 96 kHz (about 0.208 s) and its 2
        // channels.
        EXPECT_EQ (target.getTotalLength(), c.accepted ? 20000 / rate : 1000 / 44100.0);
        EXPECT_EQ (target.getNumChannels(), c.accepted ? 2 : 1);
    }
}

TEST_F (ThumbnailFixture, VanishedTruncatedOrForeignFilesDrawEmptyOrPartialPictures)
{
    // For a missing file, setSource reports failure, the length stays 0 and nothing is drawn.
    EXPECT_FALSE (thumbnail.setSource (new juce::FileInputSource (dir / "gone.wav")));
    EXPECT_EQ (thumbnail.getTotalLength(), 0.0);
    EXPECT_TRUE (paintedColumns (draw (thumbnail, 40, 50, 0.0, 1.0)).isEmpty());

    auto noise = dir / "noise.wav";
    // The text starts like a WAV but holds no usable header, so opening fails as for a missing
    // file.
    noise.replaceWithText ("RIFF and then nothing a WAV reader could use");
    EXPECT_FALSE (thumbnail.setSource (new juce::FileInputSource (noise)));
    EXPECT_TRUE (paintedColumns (draw (thumbnail, 40, 50, 0.0, 1.0)).isEmpty());

    // The header still promises one second; only the first half is on disk.
    const auto file = writeWav (dir / "cut.wav", rate, 96000, 2, [] (int, int i)
                                { return sine (rate, i, 1.0f); });
    {
        juce::FileOutputStream out (file);
        // 44 header bytes plus 48000 frames of 2 channels at 3 bytes each make 288044 bytes, so
        // half of the 96000 frames stay.
        ASSERT_TRUE (out.setPosition (44 + 48000 * 6));
        ASSERT_TRUE (out.truncate().wasOk());
    }

    ASSERT_TRUE (load (thumbnail, file));
    // The length follows the header's 96000 frames, not the bytes on disk.
    EXPECT_DOUBLE_EQ (thumbnail.getTotalLength(), 1.0);

    // The column holding the last frames on disk may reach one further.
    const auto columns = paintedColumns (draw (thumbnail, 40, 50, 0.0, 1.0));
    // Half a second over 40 px ends at column 19 or 20. A size equal to last + 1 means the painted
    // columns run from 0 without a gap.
    EXPECT_EQ (columns.getFirst(), 0);
    EXPECT_NEAR (columns.getLast(), 19, 1);
    EXPECT_EQ (columns.size(), columns.getLast() + 1);
}
// Twenty-second files are still being reduced when the next call comes. Each round therefore
// destroys one thumbnail mid-reduction and replaces the fixture's source mid-reduction, and
// afterwards the fixture thumbnail must still load a short file fully.
TEST_F (ThumbnailFixture, SourcesCanBeReplacedOrDroppedWhileTheyAreReduced)
{
    // Every source is a file of its own: a reduction that finished while this
    // thread waited for the processor is stored in the cache, and the same file
    // set again would then come fully loaded from there.
    const auto longFile = [&] (int index)
    {
        return writeWav (dir / ("long" + juce::String (index) + ".wav"), rate, 20 * (int) rate, 2, [] (int, int i)
                         { return sine (rate, i, 0.5f); });
    };
    const auto shortFile = writeWav (dir / "short.wav", rate, 9600, 2, [] (int, int i)
                                     { return sine (rate, i, 0.5f); });

    for (int i = 0; i < 3; ++i)
    {
        const auto droppedFile = longFile (2 * i), replacedFile = longFile (2 * i + 1);
        AudioThumbnail dropped (512, formats, cache);
        dropped.setSource (new juce::FileInputSource (droppedFile));
        thumbnail.setSource (new juce::FileInputSource (replacedFile));
        EXPECT_FALSE (thumbnail.isFullyLoaded());
    }

    ASSERT_TRUE (load (thumbnail, shortFile));
    // 9600 frames at 96 kHz.
    EXPECT_DOUBLE_EQ (thumbnail.getTotalLength(), 0.1);
}
} // namespace
