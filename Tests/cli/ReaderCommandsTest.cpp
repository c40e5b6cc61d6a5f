/*
 * Runs the tool's info, convert and decode commands through test::runTool on WAV and AIFF files
 * made with makeWav and makeAiff. It checks exit statuses, what reaches standard output and
 * standard error, and the files written. Each test works in its own ScopedTempDir, whose folder
 * the local runTool passes on. The cases cover a bad file among good ones, refused arguments, and
 * diagnostics that stay at one sentence unless --verbose is given.
 */
#include "ToolRunner.h"
#include "sndxfrm/AudioTestFiles.h"

#include <gtest/gtest.h>

using namespace test::audio;

namespace
{
test::ToolRun runTool (const test::ScopedTempDir& dir, const juce::StringArray& args)
{
    return test::runTool (dir.get(), args);
}
} // namespace

TEST (ReaderCommands, InfoDescribesFilesAndFailsForOthers)
{
    test::ScopedTempDir dir;
    const auto wav = dir / "tone.wav";
    ASSERT_TRUE (writeFile (wav, makeWav ({ 1, 2, 48000, 24, 24000 })));
    ASSERT_TRUE ((dir / "notes.txt").replaceWithText ("hello"));

    const auto ok = runTool (dir, { "info", wav.getFullPathName() });
    EXPECT_EQ (ok.status, 0) << ok.err;
    EXPECT_TRUE (ok.out.contains ("sndxfrm::FileReadWav"));
    EXPECT_TRUE (ok.out.contains ("48000 Hz"));
    // 24000 frames at 48000 Hz make 0.500 s, which the output shows with three decimals.
    EXPECT_TRUE (ok.out.contains ("24000 frames (0.500 s)"));

    // One bad file among good ones: the good one is still described, the
    // status says something failed, and stdout carries no error text.
    const auto mixed = runTool (dir, { "info", (dir / "notes.txt").getFullPathName(), wav.getFullPathName() });
    // The failing file is listed first, so this also shows that the command goes on to the next
    // file after a failure.
    EXPECT_EQ (mixed.status, 1);
    EXPECT_TRUE (mixed.out.contains ("FileReadWav"));
    EXPECT_FALSE (mixed.out.contains ("notes.txt"));
    EXPECT_TRUE (mixed.err.contains ("notes.txt"));

    const auto help = runTool (dir, { "--help" });
    // --help must name each reader command.
    for (const auto* name : { "info", "convert", "decode" })
        EXPECT_TRUE (help.out.contains (name)) << name;
}

TEST (ReaderCommands, ConvertWritesTheSlotWavAndDecodeTheReadersFrames)
{
    test::ScopedTempDir dir;
    const auto source = dir / "in.aiff";
    ASSERT_TRUE (writeFile (source, makeAiff ({ false, "NONE", 1, 44100, 16, 44100 })));

    const auto converted = dir / "slot.wav";
    const auto convert = runTool (dir, { "convert", source.getFullPathName(), converted.getFullPathName() });
    ASSERT_EQ (convert.status, 0) << convert.err;
    // The size pins a 104-byte header plus 96000 × 6 bytes of sample data, so any change in the
    // slot format or length shows here.
    EXPECT_EQ (converted.getSize(), 104 + 96000 * 6);

    const auto decoded = dir / "decoded.wav";
    const auto decode = runTool (dir, { "decode", source.getFullPathName(), decoded.getFullPathName() });
    ASSERT_EQ (decode.status, 0) << decode.err;

    juce::WavAudioFormat wavFormat;
    auto stream = decoded.createInputStream();
    ASSERT_NE (stream, nullptr);
    // release hands the stream over, and the true argument makes the reader delete it.
    std::unique_ptr<juce::AudioFormatReader> reader (wavFormat.createReaderFor (stream.release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);
    // decode writes floating-point samples, stereo from this source.
    EXPECT_TRUE (reader->usesFloatingPointData);
    ASSERT_EQ (reader->lengthInSamples, 44100);

    juce::AudioBuffer<float> buffer (2, 44100);
    reader->read (&buffer, 0, 44100, 0, true, true);

    // Every 97th frame is checked, 455 frames from 0 to 44038. Both channels are compared by exact
    // float equality with rampFloat of that frame, so decoding must reproduce the values exactly
    // on each channel.
    for (int i = 0; i < 44100; i += 97)
    {
        ASSERT_EQ (buffer.getSample (0, i), rampFloat (i, 0));
        ASSERT_EQ (buffer.getSample (1, i), rampFloat (i, 0));
    }

    // Refusals: unreadable input, output over the input, wrong arguments.
    EXPECT_EQ (runTool (dir, { "convert", (dir / "missing.wav").getFullPathName(), (dir / "x.wav").getFullPathName() }).status, 1);
    // Output onto the input is refused; the next check compares the source's size with a freshly
    // made AIFF to confirm it was not overwritten.
    EXPECT_EQ (runTool (dir, { "convert", source.getFullPathName(), source.getFullPathName() }).status, 1);
    EXPECT_EQ (source.getSize(), (juce::int64) makeAiff ({ false, "NONE", 1, 44100, 16, 44100 }).getSize());
    // decode given no output path fails with any non-zero status.
    EXPECT_NE (runTool (dir, { "decode", source.getFullPathName() }).status, 0);
}

TEST (ReaderCommands, ReaderDiagnosticsOnlyWithVerbose)
{
    test::ScopedTempDir dir;
    const auto broken = dir / "broken.wav";
    // Starts like a RIFF file but holds nothing more.
    ASSERT_TRUE (broken.replaceWithText ("RIFF but nothing else"));
    ASSERT_TRUE ((dir / "notes.txt").replaceWithText ("hello"));

    // One sentence per failure, naming the file and the reason.
    const auto quiet = runTool (dir, { "info", broken.getFullPathName() });
    EXPECT_EQ (quiet.status, 1);
    EXPECT_EQ (quiet.out, "");
    EXPECT_FALSE (quiet.err.contains ("ERROR : file"));
    juce::StringArray lines;

    // Lines starting "JUCE v" are dropped, so only the tool's own lines are counted.
    for (const auto& line : juce::StringArray::fromLines (quiet.err.trim()))
        if (! line.startsWith ("JUCE v")) // the framework's debug-build banner
            lines.add (line);

    EXPECT_EQ (lines.size(), 1) << quiet.err;
    EXPECT_TRUE (quiet.err.contains (broken.getFullPathName()) && quiet.err.contains ("damaged")) << quiet.err;

    // A text file passed to convert gets the not-supported message, not a damaged-file one.
    const auto unknown = runTool (dir, { "convert", (dir / "notes.txt").getFullPathName(), (dir / "out.wav").getFullPathName() });
    EXPECT_EQ (unknown.status, 1);
    EXPECT_TRUE (unknown.err.contains ("not a supported audio file type")) << unknown.err;

    // With --verbose, standard error also carries the reader's own error line, while standard
    // output stays empty.
    const auto verbose = runTool (dir, { "--verbose", "info", broken.getFullPathName() });
    EXPECT_EQ (verbose.status, 1);
    EXPECT_EQ (verbose.out, "");
    EXPECT_TRUE (verbose.err.contains ("ERROR : file analyze")) << verbose.err;
    EXPECT_TRUE (verbose.err.contains ("damaged"));
}
