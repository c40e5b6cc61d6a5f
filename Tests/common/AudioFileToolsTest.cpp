/*
 * Tests the audio file helpers: opening files and describing them, converting them to the 96 kHz,
 * 24-bit stereo slot WAV, trimming a WAV to a frame range, the block-wise positionable source and
 * the file-name pattern. ScriptedReader provides a ramp that can be checked sample by sample and
 * records the size of every read, and the small byte helpers read little-endian fields and
 * four-letter tags from a loaded file so the tests can check header layouts by offset. Failure
 * cases compare the exact error messages and require that no output file is left.
 */
#include "sndxfrm/AudioTestFiles.h"
#include "support/TestHelpers.h"

#include "common/AudioFileTools.h"
#include "common/PositionableAudioSource.h"
#include "common/PositionableAudioSourceImpl.h"
#include "common/reader/AbstractReader.h"

#include <gtest/gtest.h>

using namespace test::audio;
using common::AudioFileTools;

namespace
{
/** A reader of a constant-rate sine-free ramp with call recording. */
class ScriptedReader : public sndxfrm::AbstractReader
{
public:
    ScriptedReader (int sampleRate, int lengthInFrames)
        : rate (sampleRate)
        , len (lengthInFrames)
    {
    }

    bool fileOpen (const juce::String&) override { return true; }
    void fileClose() override {}

    void fileRead (int position, sndxfrm::Float2* out, int count) override
    {
        reads.push_back (count);

        for (int i = 0; i < count; ++i)
        {
            const auto p = position + i;
            // The ramp repeats every 1000 frames and is 0 past the end; the right side is the
            // negated left, so a swapped or copied channel shows up.
            const auto v = p < len ? (float) (p % 1000) / 1000.0f : 0.0f;
            out[i] = { v, -v };
        }
    }

    int getLength() const override { return len; }
    int getSampleRate() const override { return rate; }
    int getFileSampleRate() const override { return rate; }
    int getBitSize() const override { return 16; }
    int getBitRate() const override { return rate * 32; }
    int getChannelNum() const override { return 2; }

    // The size of each fileRead call in order; tests clear it before the calls they check.
    std::vector<int> reads;

private:
    int rate, len;
};

juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// Reads four bytes at offset with no bounds check, so offsets must lie inside the loaded data.
juce::uint32 le32 (const juce::MemoryBlock& data, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (data.getData()) + offset);
}

juce::uint16 le16 (const juce::MemoryBlock& data, size_t offset)
{
    return juce::ByteOrder::littleEndianShort (static_cast<const char*> (data.getData()) + offset);
}

std::string tagAt (const juce::MemoryBlock& data, size_t offset)
{
    return std::string (static_cast<const char*> (data.getData()) + offset, 4);
}

/** Converts a file to the slot WAV and returns the result. */
juce::Result convert (const juce::File& source, const juce::File& destination, AudioFileTools::OutputProfile& profile)
{
    // A file that no reader opens gives "no reader" instead of a conversion result.
    auto reader = AudioFileTools::tryToOpenFile (source, nullptr);

    if (reader == nullptr)
        return juce::Result::fail ("no reader");

    return AudioFileTools::convertTo2chWav (reader.get(), destination, 96000.0, 24, &profile);
}
} // namespace

TEST (AudioFileTools, OpensAndDescribesFiles)
{
    test::ScopedTempDir dir;
    const auto file = dir / "in.wav";
    ASSERT_TRUE (writeFile (file, makeWav ({ 1, 1, 44100, 16, 4410 })));

    AudioFileTools::SourceProfile profile;
    auto reader = AudioFileTools::tryToOpenFile (file, &profile);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (profile.sampleRate, 44100.0);
    EXPECT_EQ (profile.channels, 1);
    EXPECT_EQ (profile.bitsPerSample, 16);
    // The bit rate of this mono file is rate times bits: 44100 × 16 = 705600.
    EXPECT_EQ (profile.bitRate, 44100 * 16);
    EXPECT_EQ (profile.length, 4410);
    EXPECT_EQ (profile.readerType, "sndxfrm::FileReadWav");

    EXPECT_EQ (AudioFileTools::tryToOpenFile (dir / "missing.wav", &profile), nullptr);
    ASSERT_TRUE ((dir / "text.wav").replaceWithText ("not audio"));
    EXPECT_EQ (AudioFileTools::tryToOpenFile (dir / "text.wav", nullptr), nullptr);
}

TEST (AudioFileTools, SlotWavHasTheExpectedLayout)
{
    test::ScopedTempDir dir;
    const auto source = dir / "mono.wav";
    ASSERT_TRUE (writeFile (source, makeWav ({ 1, 1, 44100, 16, 44100 })));
    const auto slot = dir / "slot.wav";
    // The old 300000-byte file is longer than the result, so the exact size check below proves the
    // file was replaced, not overwritten in place.
    ASSERT_TRUE (slot.replaceWithText (std::string (300000, 'x'))); // an old, longer file is replaced

    AudioFileTools::OutputProfile profile;
    ASSERT_TRUE (convert (source, slot, profile).wasOk());
    EXPECT_EQ (profile.sampleRate, 96000.0);
    EXPECT_EQ (profile.channels, 2);
    EXPECT_EQ (profile.bitsPerSample, 24);
    EXPECT_EQ (profile.length, 96000);

    const auto data = load (slot);
    // 104 header bytes plus 96000 frames of 2 channels × 3 bytes: one second at 44.1 kHz becomes
    // 96000 frames at 96 kHz.
    ASSERT_EQ (data.getSize(), 104u + 96000u * 6u);
    EXPECT_EQ (tagAt (data, 0), "RIFF");
    // The RIFF size counts everything after its own eight bytes.
    EXPECT_EQ (le32 (data, 4), data.getSize() - 8);
    EXPECT_EQ (tagAt (data, 8), "WAVE");
    EXPECT_EQ (tagAt (data, 12), "JUNK");
    // A 52-byte JUNK chunk of zeros at bytes 20 to 71 comes before "fmt ", so the samples start at
    // byte 104.
    EXPECT_EQ (le32 (data, 16), 52u);

    for (size_t i = 20; i < 72; ++i)
        ASSERT_EQ (data[i], 0);

    EXPECT_EQ (tagAt (data, 72), "fmt ");
    EXPECT_EQ (le32 (data, 76), 16u);
    EXPECT_EQ (le16 (data, 80), 1);      // integer PCM
    EXPECT_EQ (le16 (data, 82), 2);      // channels
    EXPECT_EQ (le32 (data, 84), 96000u); // rate
    // Bytes per second and block size: 96000 × 6 = 576000, and 2 channels × 3 bytes = 6.
    EXPECT_EQ (le32 (data, 88), 576000u);
    EXPECT_EQ (le16 (data, 92), 6);
    EXPECT_EQ (le16 (data, 94), 24);
    EXPECT_EQ (tagAt (data, 96), "data");
    EXPECT_EQ (le32 (data, 100), 96000u * 6u);

    // Mono arrives on both sides.
    auto check = AudioFileTools::tryToOpenFile (slot, nullptr);
    ASSERT_NE (check, nullptr);
    std::vector<sndxfrm::Float2> frames (2000);
    // The frames are read from the middle of the file, where resampled mono must still have equal
    // sides.
    check->get()->fileRead (40000, frames.data(), 2000);

    for (const auto& f : frames)
        ASSERT_EQ (f.left, f.right);
}

TEST (AudioFileTools, SameRateIsCopiedWithoutResampling)
{
    test::ScopedTempDir dir;
    juce::WavAudioFormat wav;
    const auto source = dir / "hi.wav";
    ASSERT_TRUE (writeWithFormat (wav, source, 96000.0, 2, 24, 12345));

    AudioFileTools::OutputProfile profile;
    const auto slot = dir / "slot.wav";
    ASSERT_TRUE (convert (source, slot, profile).wasOk());
    EXPECT_EQ (profile.length, 12345);

    // Same frames, bit for bit: the sample bytes of both files are identical.
    const auto in = load (source);
    const auto out = load (slot);
    ASSERT_EQ (in.getSize(), out.getSize());
    // The first 104 bytes are skipped; comparing the rest requires the sample data at the same
    // offset in both files, as the equal sizes above imply.
    EXPECT_EQ (std::memcmp (static_cast<const char*> (in.getData()) + 104, static_cast<const char*> (out.getData()) + 104, in.getSize() - 104),
               0);
}

TEST (AudioFileTools, ConversionFailures)
{
    test::ScopedTempDir dir;
    const auto destination = dir / "out.wav";

    struct Case
    {
        const char* name;
        int rate;
        int length;
        double targetRate;
        int bits;
        const char* message;
    };

    // Each case breaks one input and names the message expected: a zero source rate, an empty
    // source, a zero target rate, zero bits, and 12 bits, which the writer refuses.
    const Case cases[] = {
        { "zero rate", 0, 1000, 96000.0, 24, "invalid samplerate" },
        { "empty", 44100, 0, 96000.0, 24, "length is zero" },
        { "no target rate", 44100, 1000, 0.0, 24, "invalid parameters" },
        { "no bits", 44100, 1000, 96000.0, 0, "invalid parameters" },
        { "bits the writer refuses", 44100, 1000, 96000.0, 12, "creating writer" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AudioFileTools::OpaqueReader reader (std::make_unique<ScriptedReader> (c.rate, c.length));
        const auto result = AudioFileTools::convertTo2chWav (&reader, destination, c.targetRate, c.bits, nullptr);
        EXPECT_EQ (result.getErrorMessage(), c.message);
        EXPECT_FALSE (destination.exists());
    }

    EXPECT_EQ (AudioFileTools::convertTo2chWav (nullptr, destination, 96000.0, 24, nullptr).getErrorMessage(), "invalid parameters");

    AudioFileTools::OpaqueReader reader (std::make_unique<ScriptedReader> (44100, 1000));
    // A destination folder that does not exist fails when the writer is created.
    EXPECT_EQ (AudioFileTools::convertTo2chWav (&reader, dir.get().getChildFile ("no/such/folder.wav"), 96000.0, 24, nullptr).getErrorMessage(),
               "creating writer");
}

TEST (AudioFileTools, LowSourceRatesNeverOverrunTheReadBuffer)
{
    // The resampler asks for a few frames more than it prepared when the
    // source rate is far below the target: the adapter must split the request.
    test::ScopedTempDir dir;

    // Each source is one second long, so each must give 96000 frames and a file of 104 + 96000 × 6
    // bytes.
    for (const int rate : { 8000, 11025, 22050, 192000 })
    {
        SCOPED_TRACE (rate);
        AudioFileTools::OpaqueReader reader (std::make_unique<ScriptedReader> (rate, rate));
        AudioFileTools::OutputProfile profile;
        ASSERT_TRUE (AudioFileTools::convertTo2chWav (&reader, dir / "out.wav", 96000.0, 24, &profile).wasOk());
        EXPECT_EQ (profile.length, 96000);
        EXPECT_EQ ((dir / "out.wav").getSize(), 104 + 96000 * 6);
    }
}

TEST (AudioFileTools, TrimmedWavHasOnlyFmtAndTheRange)
{
    test::ScopedTempDir dir;
    juce::WavAudioFormat wav;
    const auto slot = dir / "slot.wav";
    ASSERT_TRUE (writeWithFormat (wav, slot, 96000.0, 2, 24, 200000));
    const auto slotData = load (slot);

    const auto trimmed = dir / "trimmed.wav";
    ASSERT_TRUE (AudioFileTools::createTrimmedWav (slot, { 0, 96000 }, trimmed).wasOk());
    auto data = load (trimmed);
    // A trimmed file has a 44-byte header with only "fmt " and "data"; 96000 frames × 6 bytes =
    // 576000 bytes.
    ASSERT_EQ (data.getSize(), 44u + 576000u);
    EXPECT_EQ (tagAt (data, 0), "RIFF");
    EXPECT_EQ (le32 (data, 4), 36u + 576000u);
    EXPECT_EQ (tagAt (data, 8), "WAVE");
    EXPECT_EQ (tagAt (data, 12), "fmt ");
    // The 24 bytes from "fmt " on must equal the slot's chunk at offset 72, that is tag, size and
    // the 16-byte body.
    EXPECT_EQ (std::memcmp (static_cast<const char*> (data.getData()) + 12, static_cast<const char*> (slotData.getData()) + 72, 24), 0);
    EXPECT_EQ (tagAt (data, 36), "data");
    EXPECT_EQ (le32 (data, 40), 576000u);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (data.getData()) + 44, static_cast<const char*> (slotData.getData()) + 104, 576000), 0);

    // A range from the middle copies exactly those frames.
    ASSERT_TRUE (AudioFileTools::createTrimmedWav (slot, { 12345, 12346 + 8192 * 2 }, trimmed).wasOk());
    data = load (trimmed);
    ASSERT_EQ (data.getSize(), 44u + (8192u * 2u + 1u) * 6u);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (data.getData()) + 44,
                            static_cast<const char*> (slotData.getData()) + 104 + 12345 * 6,
                            (8192 * 2 + 1) * 6),
               0);
}

TEST (AudioFileTools, TrimmingHandlesFormatsAndOddSizes)
{
    test::ScopedTempDir dir;
    const auto trimmed = dir / "t.wav";

    // A mono 8-bit file's odd-sized data chunk gets a pad byte.
    juce::WavAudioFormat wav;
    const auto eightBit = dir / "8.wav";
    ASSERT_TRUE (writeWithFormat (wav, eightBit, 44100.0, 1, 8, 1001));
    ASSERT_TRUE (AudioFileTools::createTrimmedWav (eightBit, { 0, 5 }, trimmed).wasOk());
    const auto data = load (trimmed);
    // Five 1-byte frames give an odd data size of 5, stored as is, plus one pad byte: 44 + 6
    // bytes, with the RIFF size counting the pad.
    ASSERT_EQ (data.getSize(), 44u + 6u);
    EXPECT_EQ (le32 (data, 40), 5u);
    EXPECT_EQ (le32 (data, 4), data.getSize() - 8);

    // Float WAV (tag 3) and extensible PCM are copied, other encodings refused.
    const auto floatFile = dir / "f.wav";
    ASSERT_TRUE (writeWithFormat (wav, floatFile, 48000.0, 2, 32, 1000));
    EXPECT_TRUE (AudioFileTools::createTrimmedWav (floatFile, { 10, 20 }, trimmed).wasOk());

    const auto extensible = dir / "ext.wav";
    {
        auto stream = extensible.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, juce::AudioChannelSet::create5point1(), 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        // The writer now owns the stream, so the unique_ptr lets go of it.
        stream.release();
        juce::AudioBuffer<float> buffer (6, 100);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, 100);
    }
    EXPECT_TRUE (AudioFileTools::createTrimmedWav (extensible, { 0, 100 }, trimmed).wasOk());
    // Byte 20 of the trimmed file is the format tag, kept as the extensible value.
    EXPECT_EQ (le16 (load (trimmed), 20), 0xfffe);

    Bytes adpcmBody;
    // A hand-made header with format tag 2 and eight zero bytes of data, which trimming must
    // refuse.
    adpcmBody.tag ("WAVE").tag ("fmt ").u32 (16).u16 (2).u16 (2).u32 (44100).u32 (44100).u16 (4).u16 (4).tag ("data").u32 (8).zeros (8);
    Bytes adpcm;
    adpcm.tag ("RIFF").u32 ((juce::uint32) adpcmBody.block().getSize()).raw (adpcmBody.block().getData(), adpcmBody.block().getSize());
    ASSERT_TRUE (writeFile (dir / "adpcm.wav", adpcm.block()));
    EXPECT_EQ (AudioFileTools::createTrimmedWav (dir / "adpcm.wav", { 0, 1 }, trimmed).getErrorMessage(), "unsupported");
    EXPECT_FALSE (trimmed.exists());
}

TEST (AudioFileTools, TrimmingFailuresLeaveNoFile)
{
    test::ScopedTempDir dir;
    juce::WavAudioFormat wav;
    const auto slot = dir / "slot.wav";
    ASSERT_TRUE (writeWithFormat (wav, slot, 96000.0, 2, 24, 1000));
    const auto trimmed = dir / "t.wav";

    auto onlyFmt = makeWav ({ 1, 2, 44100, 16, 0 });
    // Dropping the last eight bytes leaves no data chunk, as the case name says, and the four
    // bytes at offset 4 overwrite the RIFF size.
    onlyFmt.setSize (onlyFmt.getSize() - 8);
    onlyFmt.copyFrom ("\x1c\0\0\0", 4, 4);
    ASSERT_TRUE (writeFile (dir / "nodata.wav", onlyFmt));
    ASSERT_TRUE ((dir / "text.wav").replaceWithText ("RIFF....WAVEhello"));

    struct Case
    {
        const char* name;
        juce::File source;
        juce::Range<long long> range;
        const char* message;
    };

    // Ranges are checked against the 1000-frame slot: an end past 1000, an empty range and a
    // negative start all give "parameter".
    const Case cases[] = {
        { "end beyond last frame", slot, { 0, 1001 }, "parameter" },
        { "empty range", slot, { 10, 10 }, "parameter" },
        { "negative start", slot, { -1, 10 }, "parameter" },
        { "missing source", dir / "missing.wav", { 0, 10 }, "read" },
        { "not a wav", dir / "text.wav", { 0, 1 }, "format" },
        { "no data chunk", dir / "nodata.wav", { 0, 1 }, "format" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // An existing destination is written first, so each failure must also remove an older
        // file.
        ASSERT_TRUE (trimmed.replaceWithText ("old"));
        EXPECT_EQ (AudioFileTools::createTrimmedWav (c.source, c.range, trimmed).getErrorMessage(), c.message);
        EXPECT_FALSE (trimmed.exists());
    }
}

TEST (AudioFileTools, PositionableSourceReadsInBlockSizedPieces)
{
    auto reader = std::make_unique<ScriptedReader> (44100, 5000);
    auto* raw = reader.get();
    common::PositionableAudioSourceImpl source (std::move (reader));

    EXPECT_EQ (source.getTotalLength(), 5000);
    EXPECT_EQ (source.getSampleRate(), 44100.0);
    EXPECT_FALSE (source.isLooping());

    raw->reads.clear();
    source.setNextReadPosition (100);
    juce::AudioBuffer<float> buffer (2, 1000);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));

    // The 1000 requested frames arrive in 128-frame reads: 7 × 128 = 896 plus 104.
    EXPECT_EQ (raw->reads, (std::vector<int>{ 128, 128, 128, 128, 128, 128, 128, 104 }));
    // The position advances by the frames delivered: 100 + 1000.
    EXPECT_EQ (source.getNextReadPosition(), 1100);

    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_EQ (buffer.getSample (0, i), (float) ((100 + i) % 1000) / 1000.0f);
        ASSERT_EQ (buffer.getSample (1, i), -buffer.getSample (0, i));
    }

    // Through the factory, and nothing for a file no reader accepts.
    test::ScopedTempDir dir;
    ASSERT_TRUE (writeFile (dir / "a.wav", makeWav ({})));
    std::unique_ptr<common::PositionableAudioSource> fromFile (AudioFileTools::createPositionableAudioSource (dir / "a.wav"));
    ASSERT_NE (fromFile, nullptr);
    // The default test WAV holds 1000 frames.
    EXPECT_EQ (fromFile->getTotalLength(), 1000);
    EXPECT_EQ (AudioFileTools::createPositionableAudioSource (dir / "missing.wav"), nullptr);
}

TEST (AudioFileTools, TheAudioFilePatternOffersWhatTheReadersOpen)
{
    const juce::WildcardFileFilter filter (AudioFileTools::audioFilePattern, "*", {});
    // The pattern is split at semicolons into entries such as "*.wav", whose text after "*" is the
    // extension tested below.
    const juce::StringArray patterns = juce::StringArray::fromTokens (AudioFileTools::audioFilePattern, ";", {});

    // Upper-case "a.MP4" must pass too, so the filter matches regardless of case.
    for (const auto* name : { "a.mp3", "a.MP4", "a.m4a", "a.wav", "a.aif", "a.aiff", "a.aifc", "a.aac", "a.flac", "a.fla", "a.ogg", "a.oga", "a.opus" })
        EXPECT_TRUE (filter.isFileSuitable (juce::File ("/tmp").getChildFile (name))) << name;

    EXPECT_FALSE (filter.isFileSuitable (juce::File ("/tmp/a.txt")));

    // Every name the pattern offers has a reader that tries it.
    for (const auto& pattern : patterns)
        EXPECT_TRUE (AudioFileTools::hasKnownAudioExtension (juce::File ("/tmp").getChildFile ("x" + pattern.fromFirstOccurrenceOf ("*", false, false)))) << pattern;

    EXPECT_FALSE (AudioFileTools::hasKnownAudioExtension (juce::File ("/tmp/x.txt")));
}
