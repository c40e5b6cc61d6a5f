/*
 * Tests the tool's editing commands against a fresh data folder, running each as a child process
 * and checking its status, standard output and error alongside model.json. The EditCommands
 * fixture prefixes every command with --data-dir, writes 44.1 kHz test WAVs of a given length, and
 * reads one slot back from model.json by zero-based bank and slot. Commands name banks from 1 and
 * slots by letter, so bank 3, slot C is slotJson (2, 2). Status 0 means success, 1 a refused or
 * failed edit and 2 a usage error, and a refused edit must leave model.json unchanged byte for
 * byte.
 */
#include "ToolRunner.h"
#include "common/JsonFile.h"
#include "padkit/dataset/DeviceLimits.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
/** A data folder and a folder of source files, with zento8 pointed at the data. */
struct EditCommands : ::testing::Test
{
    test::ScopedTempDir work;
    // The data folder is not created here; the first assign creates it.
    juce::File data = work / "data";

    test::ToolRun run (juce::StringArray args)
    {
        // Inserts the data folder ahead of the caller's arguments, so each test passes only the
        // command and its operands.
        args.insert (0, "--data-dir");
        args.insert (1, data.getFullPathName());
        return test::runTool (work.get(), args);
    }

    juce::File wav (const juce::String& name, double seconds)
    {
        const auto file = work / name;
        // The length in frames is rounded: 0.005 s is 220.5 frames, which llround makes 221.
        const auto frames = (int) std::llround (seconds * 44100.0);
        // The buffer holds at least one frame even for a zero length, but only the requested
        // number of frames is written.
        juce::AudioBuffer<float> buffer (2, juce::jmax (1, frames));
        buffer.clear();

        // Only the left channel gets a quiet sine; the right stays silent.
        for (int i = 0; i < frames; ++i)
            buffer.setSample (0, i, 0.25f * std::sin ((float) i * 0.03f));

        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return file;
    }

    juce::var slotJson (int bank, int slot) const
    {
        // Reads model.json afresh on each call, so the result reflects the latest command.
        const auto model = common::JsonFile::read (data.getChildFile ("model/model.json"));
        return model["bank"][bank]["slot"][slot];
    }
};
} // namespace

TEST_F (EditCommands, AssignRefusesTooShortAudioAndChangesNothing)
{
    ASSERT_EQ (run ({ "assign", "1", "A", wav ("Kick.wav", 0.2).getFullPathName() }).status, 0);
    const auto before = data.getChildFile ("model/model.json").loadFileAsString();

    // 5 ms is under the 10 ms minimum, so the assignment is refused and the earlier Kick stays in
    // slot A.
    const auto refused = run ({ "assign", "1", "A", wav ("Tick.wav", 0.005).getFullPathName() });
    EXPECT_EQ (refused.status, 1);
    EXPECT_TRUE (refused.err.contains ("Audio file is too short. Please select a file that is at least 10 ms long.")) << refused.err;
    EXPECT_EQ (data.getChildFile ("model/model.json").loadFileAsString(), before);

    const auto shown = run ({ "show" });
    EXPECT_TRUE (shown.out.contains ("A  \"Kick\"")) << shown.out;
}

TEST_F (EditCommands, LongNamesAreCutWithAWarning)
{
    const auto base = juce::String::repeatedString ("n", 60);
    const auto assigned = run ({ "assign", "2", "C", wav (base + ".wav", 0.1).getFullPathName() });
    EXPECT_EQ (assigned.status, 0) << assigned.err;
    EXPECT_TRUE (assigned.err.contains ("warning: Maximum character count exceeded. Text has been truncated.")) << assigned.err;
    // A 60-character name is cut to its first 50 characters; the command still succeeds and only
    // warns on standard error.
    EXPECT_EQ (slotJson (1, 2)["slot_name"].toString(), base.substring (0, 50));
}

TEST_F (EditCommands, EditsShowUpInShowAndInModelJson)
{
    const auto file = wav ("Loop.wav", 3.0).getFullPathName();

    // The same 3-second file fills slots A to C of bank 3.
    for (const auto* slot : { "A", "B", "C" })
        ASSERT_EQ (run ({ "assign", "3", slot, file }).status, 0);

    // Loop is refused on A and B but allowed on C, which the following edits build on.
    EXPECT_EQ (run ({ "loop", "3", "A", "on" }).status, 1);
    EXPECT_EQ (run ({ "loop", "3", "B", "on" }).status, 1);
    EXPECT_EQ (run ({ "loop", "3", "C", "on" }).status, 0);
    EXPECT_EQ (run ({ "gain", "3", "C", "12" }).status, 0); // held at the top of the range
    EXPECT_EQ (run ({ "bpm", "3", "C", "120" }).status, 0);
    // Trim positions are stored at 96 kHz, not at the file's 44.1 kHz: 0.5 s and 2.5 s become
    // samples 48000 and 240000, as model.json shows below.
    EXPECT_EQ (run ({ "trim", "3", "C", "0.5", "2.5" }).status, 0);
    EXPECT_EQ (run ({ "rename", "3", "B", "Snare" }).status, 0);
    EXPECT_EQ (run ({ "delete", "3", "A" }).status, 0);
    EXPECT_EQ (run ({ "favorite", "3" }).status, 0);
    EXPECT_EQ (run ({ "trim", "3", "C", "2", "9" }).status, 1) << "beyond the audio";
    // Bank 16 and slot E are outside what the command accepts, which is a usage error rather than
    // a failed edit.
    EXPECT_EQ (run ({ "assign", "16", "A", file }).status, 2);
    EXPECT_EQ (run ({ "assign", "1", "E", file }).status, 2);

    const auto shown = run ({ "show" }).out;
    EXPECT_TRUE (shown.contains ("Favourite bank: 3")) << shown;
    EXPECT_TRUE (shown.contains ("A  (empty)")) << shown;
    EXPECT_TRUE (shown.contains ("B  \"Snare\"  3.000 s  one-shot")) << shown;
    // Slot C is 2 s long after the trim, and at 120 BPM that is 2 × 120 / 60 = 4 beats. Its gain
    // shows the device maximum because the 12 dB request was held there.
    EXPECT_TRUE (shown.contains ("C  \"Loop\"  2.000 s  loop  gain " + juce::String (padkit::dataset::DeviceLimits::maxGainDb, 1) + " dB  BPM 120.00  beats 4.00")) << shown;

    const auto slotC = slotJson (2, 2);
    EXPECT_EQ ((int) slotC["is_loop"], 1);
    EXPECT_EQ ((double) slotC["gain"], (double) padkit::dataset::DeviceLimits::maxGainDb);
    EXPECT_EQ ((juce::int64) slotC["start_sample"], 48000);
    EXPECT_EQ ((juce::int64) slotC["end_sample"], 240000);
    // Slot B was never looped, so its flag stays 0.
    EXPECT_EQ ((int) slotJson (2, 1)["is_loop"], 0);
}

TEST_F (EditCommands, CollectionAndBankCommands)
{
    ASSERT_EQ (run ({ "assign", "1", "A", wav ("One.wav", 0.5).getFullPathName() }).status, 0);

    // Saving reopens the slot WAVs, and the first reader tried refuses their
    // rate with a diagnostic line: results only on standard output.
    const auto saved = run ({ "save-bank", "1", "First" });
    ASSERT_EQ (saved.status, 0);
    EXPECT_FALSE (saved.out.contains ("ERROR :") || saved.err.contains ("ERROR :")) << saved.out << saved.err;
    // Loads collection entry 1 into bank 5 and then swaps banks 5 and 6, so the saved bank ends up
    // as bank 06.
    ASSERT_EQ (run ({ "load-bank", "1", "5" }).status, 0);
    ASSERT_EQ (run ({ "swap-banks", "5", "6" }).status, 0);
    // The collection holds one entry, so asking for entry 2 is a usage error.
    EXPECT_EQ (run ({ "load-bank", "2", "5" }).status, 2);

    const auto shown = run ({ "show" }).out;
    EXPECT_TRUE (shown.contains ("Bank 06  \"First\"  0.500 s")) << shown;
    EXPECT_TRUE (shown.contains ("Collection: 1 of " + juce::String (padkit::dataset::DeviceLimits::maxCollectionBanks))) << shown;

    // A bank over the longest time is not saved.
    ASSERT_EQ (run ({ "assign", "2", "D", wav ("Long.wav", padkit::dataset::DeviceLimits::maxBankTimeSec + 0.5).getFullPathName() }).status, 0);
    // A file half a second over maxBankTimeSec can be assigned, but saving that bank to the
    // collection is refused.
    const auto refused = run ({ "save-bank", "2" });
    EXPECT_EQ (refused.status, 1);
    EXPECT_TRUE (refused.err.contains ("There is a BANK that exceeds 16 seconds.")) << refused.err;
}

TEST_F (EditCommands, ShowNeverWritesTheDataSet)
{
    // A data folder whose model.json is missing, as just after the application's
    // first start, with a sample another program has just written.
    const auto samples = data.getChildFile ("model/samples");
    ASSERT_TRUE (samples.createDirectory().wasOk());
    ASSERT_TRUE (wav ("Fresh.wav", 0.1).copyFileTo (samples.getChildFile ("Fresh.wav")));

    EXPECT_EQ (run ({ "show" }).status, 0);
    // show must neither create the missing model.json nor remove the sample that no model names.
    EXPECT_FALSE (data.getChildFile ("model/model.json").existsAsFile());
    EXPECT_TRUE (samples.getChildFile ("Fresh.wav").existsAsFile());
}

TEST_F (EditCommands, AScriptUndoesAndRedoesWithinItsSession)
{
    const auto kick = wav ("Kick.wav", 0.5).getFullPathName();
    const auto snare = wav ("Snare.wav", 0.4).getFullPathName();
    const auto script = work / "edits.txt";
    // The line starting with # is skipped. The two undos revert the gain and then the Snare
    // assignment, and redo puts the Snare assignment back. The slot therefore ends with Snare, a
    // gain of 0 and the name Two words, quoted because of its space.
    ASSERT_TRUE (script.replaceWithText ("# one session\n"
                                         "assign 1 A \""
                                         + kick + "\"\n"
                                                  "assign 1 A \""
                                         + snare + "\"\n"
                                                   "gain 1 A -6\n"
                                                   "undo\n"
                                                   "undo\n"
                                                   "redo\n"
                                                   "rename 1 A \"Two words\"\n"));

    const auto ran = run ({ "script", script.getFullPathName() });
    ASSERT_EQ (ran.status, 0) << ran.err;
    // Each undo and redo prints the name of the action it reverts or replays.
    EXPECT_TRUE (ran.out.contains ("undone \"Change Gain\"")) << ran.out;
    EXPECT_TRUE (ran.out.contains ("redone \"Assign Sample\"")) << ran.out;

    EXPECT_EQ (slotJson (0, 0)["slot_name"].toString(), "Two words");
    // The gain stays 0 because its change was undone and never redone.
    EXPECT_EQ ((double) slotJson (0, 0)["gain"], 0.0);

    // Only the sample the slot names is left once the session is over.
    const auto samples = data.getChildFile ("model/samples").findChildFiles (juce::File::findFiles, false, "*.wav");
    ASSERT_EQ (samples.size(), 1);
    EXPECT_EQ (samples[0].getFileName(), slotJson (0, 0)["file_name"].toString());
    // The stored sample's name must begin with Snare, though it may carry more after that.
    EXPECT_TRUE (samples[0].getFileName().startsWith ("Snare"));

    // A line that fails stops the script; what came before it stays.
    ASSERT_TRUE (script.replaceWithText ("gain 1 A -3\nundo\nundo\nrename 1 A Never\n"));
    const auto stopped = run ({ "script", script.getFullPathName() });
    EXPECT_EQ (stopped.status, 1);
    EXPECT_TRUE (stopped.err.contains ("line 3")) << stopped.err;
    EXPECT_EQ (slotJson (0, 0)["slot_name"].toString(), "Two words");
}

TEST_F (EditCommands, SeveralFilesFillTheBankFromTheSlotInNameOrder)
{
    const auto d = wav ("d.wav", 0.1).getFullPathName(), b = wav ("b.wav", 0.1).getFullPathName();
    const auto a = wav ("a.wav", 0.1).getFullPathName(), c = wav ("c.wav", 0.1).getFullPathName();

    // Files are sorted by name before filling, so d, b, a and c go to slots A to D as a, b, c and
    // d.
    const auto assigned = run ({ "assign", "3", "A", d, b, a, c });
    ASSERT_EQ (assigned.status, 0) << assigned.err;
    const auto shown = run ({ "show" }).out;
    // Cuts the show output to the text between the Bank 03 and Bank 04 headings, so matches cannot
    // come from other banks.
    const auto bank3 = shown.fromFirstOccurrenceOf ("Bank 03", false, false).upToFirstOccurrenceOf ("Bank 04", false, false);
    EXPECT_TRUE (bank3.contains ("A  \"a\"") && bank3.contains ("B  \"b\"") && bank3.contains ("C  \"c\"") && bank3.contains ("D  \"d\"")) << shown;
    EXPECT_LT (bank3.indexOf ("\"a\""), bank3.indexOf ("\"d\""));

    // From C on, two fit; the rest is named and the status says not everything went in.
    const auto partly = run ({ "assign", "4", "C", a, b, c });
    EXPECT_EQ (partly.status, 1);
    EXPECT_TRUE (partly.err.contains ("No slot left: c")) << partly.err;
    // a lands in C and b in D, so zero-based slot 3 is named b.
    EXPECT_EQ (slotJson (3, 3)["slot_name"].toString(), "b");
}

TEST_F (EditCommands, EditingAidsTrimToTheHitNormaliseAndEstimateTheTempo)
{
    // 300 ms of silence, then a second of 100 Hz at -6 dBFS, at the slot's own
    // rate and depth so that the frames and the peak stay as written.
    constexpr double rate = 96000.0;
    // -6 dBFS is 10^(-6/20), about 0.501 in linear amplitude.
    const auto peak = std::pow (10.0f, -6.0f / 20.0f);
    // The hit begins at frame 28800 (0.3 × 96000) and lasts 96000 frames, leaving 0.3 s of silence
    // after it in the 1.6 s buffer.
    const auto hitFrame = (int) (0.3 * rate);
    juce::AudioBuffer<float> buffer (2, (int) (1.6 * rate));
    buffer.clear();

    for (int i = hitFrame; i < hitFrame + (int) rate; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, peak * std::sin (juce::MathConstants<float>::twoPi * 100.0f * (float) (i - hitFrame) / (float) rate));

    const auto hit = work / "hit.wav";
    {
        // The writer lives only in this block, so its destructor finishes the file before the tool
        // reads it.
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (hit), rate, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    ASSERT_EQ (run ({ "assign", "1", "A", hit.getFullPathName() }).status, 0);

    const auto trimmed = run ({ "trim-silence", "1", "A" });
    ASSERT_EQ (trimmed.status, 0) << trimmed.err;
    // The range runs from the start of the hit to its end, so the trailing silence is cut as well.
    EXPECT_EQ (trimmed.out, "range 0.300 s to 1.300 s\n");
    // The sine starts at phase 0: the hit's first frame that is not silent is the one after hitFrame.
    const auto start = (juce::int64) slotJson (0, 0)["start_sample"];
    EXPECT_LE (start, hitFrame + 1);
    // 1 ms at 96 kHz is 96 frames, so the start must fall between frames 28705 and 28801.
    EXPECT_GE (start, hitFrame + 1 - (juce::int64) (0.001 * rate)) << "within 1 ms before the hit";

    const auto normalized = run ({ "normalize", "1", "A" });
    ASSERT_EQ (normalized.status, 0) << normalized.err;
    // A peak near -6 dBFS needs +6.00 dB to reach full scale. The gain is printed on standard
    // output as a value and on standard error as a message.
    EXPECT_EQ (normalized.out, "gain +6.00 dB\n");
    EXPECT_TRUE (normalized.err.contains ("Gain set to +6.00 dB.")) << normalized.err;
    EXPECT_DOUBLE_EQ ((double) slotJson (0, 0)["gain"], 6.0);

    // Usage: only --threshold with a level in dBFS.
    EXPECT_EQ (run ({ "trim-silence", "1", "A", "--threshold" }).status, 2);
    EXPECT_EQ (run ({ "trim-silence", "1", "A", "--level", "-20" }).status, 2);
    EXPECT_EQ (run ({ "trim-silence", "1", "A", "--threshold", "6" }).status, 2);
    // An empty slot is a failed edit with status 1, not a usage error.
    EXPECT_EQ (run ({ "trim-silence", "1", "B" }).status, 1) << "an empty slot";

    // The tempo of a file and of a slot; a lone tone has no beat, a non-audio file is refused.
    const auto clicks = work / "clicks.wav";
    // t restarts at 0 every 60 / 132 ≈ 0.4545 s, giving a 1 kHz click that decays with a 10 ms
    // time constant. Eight seconds hold 18 such clicks at 132 BPM.
    ASSERT_TRUE (test::writeStereoWav (clicks, 8.0, 44100.0, [] (int i)
                                       {
                                           const auto t = std::fmod (i / 44100.0, 60.0 / 132.0);
                                           return (float) (0.8 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t) * std::exp (-t / 0.01)); })
                     .existsAsFile());
    const auto ofFile = run ({ "estimate-bpm", clicks.getFullPathName() });
    ASSERT_EQ (ofFile.status, 0) << ofFile.err;
    EXPECT_NEAR (ofFile.out.getDoubleValue(), 132.0, 0.5) << ofFile.out;
    // The estimate is printed with exactly two decimals.
    EXPECT_TRUE (ofFile.out.trimEnd().fromFirstOccurrenceOf (".", false, false).length() == 2) << ofFile.out;

    const auto ofSlot = run ({ "estimate-bpm", "1", "A" });
    EXPECT_EQ (ofSlot.status, 0) << ofSlot.err;
    // The slot holds one steady tone with no beat, so the estimate prints none and still succeeds.
    EXPECT_EQ (ofSlot.out, "none\n");
    EXPECT_EQ (run ({ "estimate-bpm", "1", "B" }).status, 1);
    ASSERT_TRUE ((work / "notes.txt").replaceWithText ("not audio"));
    EXPECT_EQ (run ({ "estimate-bpm", (work / "notes.txt").getFullPathName() }).status, 1);
    // Estimating without a file or a slot is a usage error.
    EXPECT_EQ (run ({ "estimate-bpm" }).status, 2);
}
