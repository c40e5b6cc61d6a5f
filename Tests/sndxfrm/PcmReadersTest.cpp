/*
 * Checks which reader `AudioReaderFactory` picks for generated WAV, AIFF and FLAC files, and that
 * the chosen readers deliver the written ramp exactly. `openWithFactory` builds a factory with its
 * default candidates, opens the file and records the concrete class name of the reader. `isType`
 * then matches a class name inside that string. `readFrames` fills its buffer before reading, so
 * frames the reader leaves untouched fail the checks. `expectRamp` compares the first frames with
 * `rampFloat` and requires exact silence for the rest, which covers reads across the end of a
 * file.
 */
#include "sndxfrm/AudioTestFiles.h"
#include "support/TestHelpers.h"

#include "common/reader/AudioReaderFactory.h"
#include "common/reader/FileReader/FileReadFlac.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace test::audio;

namespace
{
// The type string comes from typeid and is implementation-defined, so it is only searched for a
// class name, never compared whole.
struct Opened
{
    std::unique_ptr<sndxfrm::AbstractReader> reader;
    std::string type;
};

Opened openWithFactory (const juce::File& file)
{
    sndxfrm::AudioReaderFactory factory;
    factory.addDefaultFactories();
    Opened result;
    // Passing true asks for a reader that has opened the file. The last test shows that false
    // returns the first candidate without opening anything.
    result.reader.reset (factory.createReaderFor (file.getFullPathName(), true));

    if (result.reader != nullptr)
    {
        // Taking typeid of the object rather than the pointer yields the concrete reader class,
        // because the reader type is polymorphic.
        const auto& r = *result.reader;
        result.type = typeid (r).name();
    }

    return result;
}

bool isType (const Opened& o, const char* name)
{
    return o.type.find (name) != std::string::npos;
}

std::vector<sndxfrm::Float2> readFrames (sndxfrm::AbstractReader& reader, int position, int count)
{
    // Prefilled with 99, so a frame the reader does not write cannot pass as silence.
    std::vector<sndxfrm::Float2> frames ((size_t) count, { 99.0f, 99.0f });
    reader.fileRead (position, frames.data(), count);
    return frames;
}

// Left is compared with channel 0 and right with channel channels - 1, so a mono file must show
// channel 0 on both sides. Frames from validFrames on must be exactly 0.
void expectRamp (const std::vector<sndxfrm::Float2>& frames, int firstFrame, int channels, int validFrames)
{
    for (int i = 0; i < (int) frames.size(); ++i)
    {
        const auto frame = firstFrame + i;

        if (i < validFrames)
        {
            ASSERT_FLOAT_EQ (frames[(size_t) i].left, rampFloat (frame, 0)) << "frame " << frame;
            ASSERT_FLOAT_EQ (frames[(size_t) i].right, rampFloat (frame, channels - 1)) << "frame " << frame;
        }
        else
        {
            ASSERT_EQ (frames[(size_t) i].left, 0.0f) << "frame " << frame;
            ASSERT_EQ (frames[(size_t) i].right, 0.0f) << "frame " << frame;
        }
    }
}
} // namespace

// Which reader ends up with a file: our own for the narrow formats, the
// framework's for everything else, nobody for what neither understands.
TEST (PcmReaders, WavFormatsGoToTheRightReader)
{
    // expectedReader is matched as a substring of the reader's type name.
    struct Case
    {
        const char* name;
        WavLayout layout;
        const char* expectedReader; // nullptr: no reader at all
    };

    const Case cases[] = {
        { "44k1 16 stereo", { 1, 2, 44100, 16 }, "FileReadWav" },
        { "48k 24 mono", { 1, 1, 48000, 24 }, "FileReadWav" },
        { "chunks around fmt", { 1, 2, 44100, 16, 1000, true, true, true }, "FileReadWav" },
        { "96k", { 1, 2, 96000, 16 }, "JuceAudioReaderWrapper" },
        { "8 bit", { 1, 2, 44100, 8 }, "JuceAudioReaderWrapper" },
        { "three channels", { 1, 3, 44100, 16 }, "JuceAudioReaderWrapper" },
        { "float tag", { 3, 2, 44100, 32 }, "JuceAudioReaderWrapper" },
        { "zero channels", { 1, 0, 44100, 16 }, nullptr },
    };

    test::ScopedTempDir dir;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case overwrites the same file, with an upper-case extension.
        const auto file = dir / "case.WAV";
        ASSERT_TRUE (writeFile (file, makeWav (c.layout)));
        const auto opened = openWithFactory (file);

        if (c.expectedReader == nullptr)
        {
            EXPECT_EQ (opened.reader, nullptr);
            continue;
        }

        ASSERT_NE (opened.reader, nullptr);
        EXPECT_TRUE (isType (opened, c.expectedReader)) << opened.type;
        // Length, rate and channel count must match what was written, whichever reader takes the
        // file.
        EXPECT_EQ (opened.reader->getLength(), c.layout.frames);
        EXPECT_EQ (opened.reader->getSampleRate(), (int) c.layout.rate);
        EXPECT_EQ (opened.reader->getChannelNum(), c.layout.channels);
    }
}

TEST (PcmReaders, WavSamplesMapFullScaleAndMonoToBothSides)
{
    test::ScopedTempDir dir;

    for (const int bits : { 16, 24 })
    {
        for (const int channels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (bits) + " bits, " + juce::String (channels) + " channels");
            const auto file = dir / "ramp.wav";
            // 2000 frames, so the read at 1500 gets 500 ramp frames, then 100 frames of silence
            // past the end.
            ASSERT_TRUE (writeFile (file, makeWav ({ 1, channels, 48000, bits, 2000, false, true, true })));
            auto opened = openWithFactory (file);
            ASSERT_TRUE (isType (opened, "FileReadWav"));

            expectRamp (readFrames (*opened.reader, 0, 700), 0, channels, 700);
            expectRamp (readFrames (*opened.reader, 1500, 600), 1500, channels, 500);
            expectRamp (readFrames (*opened.reader, 3, 5), 3, channels, 5);
        }
    }

    // 0x7fff is just below full scale, 0x8000 exactly at it.
    Bytes pcm;
    // One stereo frame built by hand: byte rate 176400 = 44100 * 4 and block align 4 for two
    // 16-bit channels.
    pcm.u16 (0x7fff).u16 (0x8000);
    Bytes body;
    body.tag ("WAVE").tag ("fmt ").u32 (16).u16 (1).u16 (2).u32 (44100).u32 (176400).u16 (4).u16 (16);
    body.tag ("data").u32 (4).raw (pcm.block().getData(), 4);
    Bytes wav;
    wav.tag ("RIFF").u32 ((juce::uint32) body.block().getSize()).raw (body.block().getData(), body.block().getSize());
    const auto file = dir / "extremes.wav";
    ASSERT_TRUE (writeFile (file, wav.block()));
    auto opened = openWithFactory (file);
    ASSERT_NE (opened.reader, nullptr);
    const auto frames = readFrames (*opened.reader, 0, 1);
    // Both results fit a division by 32768: 32767 / 32768 just below 1, and 0x8000 read as -32768
    // giving exactly -1.
    EXPECT_FLOAT_EQ (frames[0].left, 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ (frames[0].right, -1.0f);
}

TEST (PcmReaders, AiffVariants)
{
    struct Case
    {
        const char* name;
        AiffLayout layout;
        const char* expectedReader;
        int expectedLength;
    };

    const Case cases[] = {
        { "aiff 16 stereo", { false, "NONE", 2, 44100, 16, 1000 }, "FileReadAiff", 1000 },
        { "aiff 24 mono", { false, "NONE", 1, 48000, 24, 1000 }, "FileReadAiff", 1000 },
        { "aifc none", { true, "NONE", 2, 44100, 16, 1000 }, "FileReadAiff", 1000 },
        { "aifc sowt", { true, "sowt", 2, 48000, 24, 1000 }, "FileReadAiff", 1000 },
        { "ssnd claims more", { false, "NONE", 2, 44100, 16, 1000, 4000 }, "FileReadAiff", 1000 },
        { "96k", { false, "NONE", 2, 96000, 16, 1000 }, "JuceAudioReaderWrapper", 1000 },
    };

    test::ScopedTempDir dir;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // AIFC layouts get a name ending in ".aif", so the factory picks by extension and the
        // reader must tell AIFC from AIFF by content.
        const auto file = dir / (c.layout.aifc ? "case.aifc.aif" : "case.AIFF");
        ASSERT_TRUE (writeFile (file, makeAiff (c.layout)));
        auto opened = openWithFactory (file);
        ASSERT_NE (opened.reader, nullptr);
        EXPECT_TRUE (isType (opened, c.expectedReader)) << opened.type;
        EXPECT_EQ (opened.reader->getLength(), c.expectedLength);

        // Only our own reader is read here: 20 frames from 990 of 1000 give 10 ramp frames, then
        // 10 of silence.
        if (isType (opened, "FileReadAiff"))
            expectRamp (readFrames (*opened.reader, 990, 20), 990, c.layout.channels, 10);
    }

    // A float AIFC is not ours; the framework's reader decides.
    const auto floatFile = dir / "float.aif";
    // With the "fl32" compression type, the file must end up with some reader other than
    // `FileReadAiff`.
    ASSERT_TRUE (writeFile (floatFile, makeAiff ({ true, "fl32", 2, 44100, 16, 100 })));
    const auto opened = openWithFactory (floatFile);
    EXPECT_FALSE (isType (opened, "FileReadAiff"));
}

TEST (PcmReaders, FlacIsDecodedExactlyFromAnyPosition)
{
    test::ScopedTempDir dir;
    juce::FlacAudioFormat flac;

    for (const int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        const auto file = dir / "ramp.flac";
        // 20000 frames of 16 bits, written by the framework's FLAC encoder.
        ASSERT_TRUE (writeWithFormat (flac, file, 44100.0, channels, 16, 20000));
        auto opened = openWithFactory (file);
        ASSERT_TRUE (isType (opened, "FileReadFlac")) << opened.type;
        ASSERT_EQ (opened.reader->getLength(), 20000);
        EXPECT_EQ (opened.reader->getBitSize(), 16);

        // Sequential, then inside a block after a seek, then across the end.
        expectRamp (readFrames (*opened.reader, 0, 5000), 0, channels, 5000);
        expectRamp (readFrames (*opened.reader, 5000, 3000), 5000, channels, 3000);
        expectRamp (readFrames (*opened.reader, 12345, 777), 12345, channels, 777);
        expectRamp (readFrames (*opened.reader, 100, 50), 100, channels, 50);
        // Reading 100 frames from 19990 of 20000 gives 10 ramp frames, then 90 of silence.
        expectRamp (readFrames (*opened.reader, 19990, 100), 19990, channels, 10);
    }

    // Formats our reader leaves to the framework's.
    const auto highRate = dir / "high.flac";
    ASSERT_TRUE (writeWithFormat (flac, highRate, 96000.0, 2, 16, 1000));
    // At 96 kHz our FLAC reader is passed over and the framework's wrapper takes the file.
    EXPECT_TRUE (isType (openWithFactory (highRate), "JuceAudioReaderWrapper"));

    const auto surround = dir / "surround.fla";
    ASSERT_TRUE (writeWithFormat (flac, surround, 48000.0, 3, 16, 1000));
    sndxfrm::FileReadFlac own;
    // Three channels are refused by our FLAC reader itself, not only by the factory.
    EXPECT_FALSE (own.fileOpen (surround.getFullPathName()));
}

TEST (PcmReaders, FactoryMatchesExtensionsWithoutCase)
{
    test::ScopedTempDir dir;
    const auto data = makeWav ({});

    for (const auto* name : { "a.wav", "b.WAV", "c.Wav" })
    {
        const auto file = dir / name;
        ASSERT_TRUE (writeFile (file, data));
        EXPECT_TRUE (isType (openWithFactory (file), "FileReadWav")) << name;
    }

    // ".bwf" is only known to the framework's WAV reader.
    const auto bwf = dir / "d.bwf";
    ASSERT_TRUE (writeFile (bwf, data));
    EXPECT_TRUE (isType (openWithFactory (bwf), "JuceAudioReaderWrapper"));

    for (const auto* name : { "e", "f.txt", "g.wav.bak" })
    {
        const auto file = dir / name;
        ASSERT_TRUE (writeFile (file, data));
        // A name without a known final extension gets no reader at all, even though the bytes are
        // a valid WAV.
        EXPECT_EQ (openWithFactory (file).reader, nullptr) << name;
    }

    // Unopened, the first candidate is returned as is.
    sndxfrm::AudioReaderFactory factory;
    factory.addDefaultFactories();
    // Without opening, a reader is returned even for a file that does not exist.
    std::unique_ptr<sndxfrm::AbstractReader> unopened (factory.createReaderFor ((dir / "missing.wav").getFullPathName(), false));
    EXPECT_NE (unopened, nullptr);
    // A factory with no candidates added returns nullptr even for a valid WAV.
    EXPECT_EQ (sndxfrm::AudioReaderFactory().createReaderFor ((dir / "a.wav").getFullPathName(), true), nullptr);
}
