/*
 * Runs the command-line tool in a scratch folder whose data directory is work/data, and checks
 * three kinds of data handling. Unusable input paths are refused with their own messages and leave
 * no sample and no output, a file named with bytes that are not UTF-8 is stored under a valid
 * recorded name, and a damaged model.json is kept and reported. runRaw starts the tool with raw
 * byte arguments, polls until it exits or kills it, then reads its output files. The fixture's run
 * prepends --data-dir, and the badInputs table drives a parameterised suite that tries each input
 * with both assign and convert.
 */
#include "ToolRunner.h"
#include "common/JsonFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <signal.h>
#include <sys/stat.h>

namespace
{
/** Runs zento8 with arguments given as raw bytes (not necessarily UTF-8)
    and kills it if it does not end within the time-out: a tool that blocks
    on a FIFO must fail the test, not hang it. */
test::ToolRun runRaw (const juce::File& folder, std::vector<std::string> args, int timeoutMs = 60000)
{
    const auto pid = test::startToolRaw (folder, std::move (args));
    test::ToolRun run;

    // If no process was started, the untouched ToolRun is returned without waiting.
    if (pid <= 0)
        return run;

    int raw = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // waitpid with WNOHANG returns 0 while the child runs, so this polls every 20 ms.
    while (waitpid (pid, &raw, WNOHANG) == 0)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            ::kill (pid, SIGKILL);
            // The blocking waitpid after SIGKILL reaps the child; err becomes "timed out" and
            // status is left as it was.
            waitpid (pid, &raw, 0);
            run.err = "timed out";
            return run;
        }

        juce::Thread::sleep (20);
    }

    // A child ended by a signal rather than by exit reports -1.
    run.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    // The output is read after exit from stdout.txt and stderr.txt in the folder.
    run.out = folder.getChildFile ("stdout.txt").loadFileAsString();
    run.err = folder.getChildFile ("stderr.txt").loadFileAsString();
    return run;
}

struct DataSafetyCommands : ::testing::Test
{
    test::ScopedTempDir work;
    juce::File data = work / "data";

    test::ToolRun run (const std::vector<std::string>& args)
    {
        // --data-dir comes first so every command works on work/data, which samples() and the
        // tests inspect.
        std::vector<std::string> all{ "--data-dir", data.getFullPathName().toStdString() };
        all.insert (all.end(), args.begin(), args.end());
        return runRaw (work.get(), all);
    }

    juce::File wav (const juce::String& name) const
    {
        const auto file = work / name;
        // 4410 frames at 44100 Hz make a 0.1 s file, with the tone written into channel 0.
        juce::AudioBuffer<float> buffer (2, 4410);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.25f * std::sin ((float) i * 0.03f));

        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }

    juce::StringArray samples() const
    {
        juce::StringArray names;

        // Lists only the top level of model/samples, sorted case-sensitively, so whole lists can
        // be compared with EXPECT_EQ.
        for (const auto& f : data.getChildFile ("model/samples").findChildFiles (juce::File::findFiles, false, "*"))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }
};

struct BadInput
{
    // make builds the bad input under the work folder and returns its path. message is the
    // expected error text, and assignMessage replaces it for assign only.
    const char* name;
    std::function<std::string (const juce::File& work)> make;
    const char* message;
    const char* assignMessage = nullptr; // where assign says something else
};

const BadInput badInputs[] = {
    { "FIFO", [] (const juce::File& w)
      {
          // A FIFO named like a wav file; a tool that opened it for reading could block, which
          // runRaw's time-out turns into a failure.
          const auto path = w.getChildFile ("x.wav").getFullPathName().toStdString();
          ::mkfifo (path.c_str(), 0644);
          return path;
      },
      "is a named pipe (FIFO), not a file" },
    { "folder", [] (const juce::File& w)
      {
          w.getChildFile ("folder.wav").createDirectory();
          return w.getChildFile ("folder.wav").getFullPathName().toStdString();
      },
      "is a folder, not a file",
      // assign takes a folder's audio files, and says when there are none
      "holds no audio files" },
    { "missing", [] (const juce::File& w)
      { return w.getChildFile ("missing.wav").getFullPathName().toStdString(); },
      "no such file" },
    { "symlink loop", [] (const juce::File& w)
      {
          // a.wav and b.wav point at each other, so resolving either never ends.
          const auto a = w.getChildFile ("a.wav").getFullPathName().toStdString();
          const auto b = w.getChildFile ("b.wav").getFullPathName().toStdString();
          ::symlink (b.c_str(), a.c_str());
          ::symlink (a.c_str(), b.c_str());
          return a;
      },
      "leads through a loop of symbolic links" },
    { "path too long", [] (const juce::File& w)
      { return w.getFullPathName().toStdString() + "/" + std::string (5000, 'x') + ".wav"; },
      "the path is too long" },
    { "device", [] (const juce::File&)
      { return std::string ("/dev/zero"); },
      "is a device, not a file" },
};

class BadInputs : public DataSafetyCommands,
                  public ::testing::WithParamInterface<BadInput>
{
};
} // namespace

// Each refusal comes at once, with its own message, and changes nothing.
TEST_P (BadInputs, AreRefusedAtOnceWithTheirOwnMessage)
{
    const auto path = GetParam().make (work.get());

    // Each input is tried with both assign and convert, and each must end with status 1 and the
    // expected text on stderr.
    for (const auto& args : { std::vector<std::string>{ "assign", "1", "A", path },
                              std::vector<std::string>{ "convert", path, (work / "out.wav").getFullPathName().toStdString() } })
    {
        const auto result = run (args);
        EXPECT_EQ (result.status, 1) << args[0] << ": " << result.err;
        // For the folder case, assign reports "holds no audio files" while convert reports "is a
        // folder, not a file".
        const auto* expected = args[0] == "assign" && GetParam().assignMessage != nullptr ? GetParam().assignMessage : GetParam().message;
        EXPECT_TRUE (result.err.contains (expected)) << args[0] << ": " << result.err;
    }

    // A refusal stores no sample and writes no output file.
    EXPECT_TRUE (samples().isEmpty());
    EXPECT_FALSE ((work / "out.wav").exists());
}

// Test names keep only ASCII letters of the case name, so "symlink loop" becomes "symlinkloop" and
// "path too long" becomes "pathtoolong".
INSTANTIATE_TEST_SUITE_P (Inputs, BadInputs, ::testing::ValuesIn (badInputs), [] (const auto& testInfo)
                          { return juce::String (testInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").toStdString(); });

// A name that is not UTF-8 is stored and recorded under one valid name.
TEST_F (DataSafetyCommands, NameThatIsNotUtf8IsStoredUnderTheNameRecorded)
{
    const auto source = wav ("plain.wav");
    // The file name contains bytes that are not valid UTF-8; POSIX rename moves the plain wav to
    // that raw name.
    const auto rawName = work.get().getFullPathName().toStdString() + "/Kick\xff\xe9t\xc0\xaf.wav";
    ASSERT_EQ (::rename (source.getFullPathName().toRawUTF8(), rawName.c_str()), 0);

    const auto assigned = run ({ "assign", "1", "A", rawName });
    ASSERT_EQ (assigned.status, 0) << assigned.err;

    // The slot record is read from bank 0, slot 0 of model.json.
    const auto slot = common::JsonFile::read (data.getChildFile ("model/model.json"))["bank"][0]["slot"][0];
    const auto fileName = slot["file_name"].toString();
    EXPECT_TRUE (data.getChildFile ("model/samples").getChildFile (fileName).existsAsFile()) << fileName;
    // The samples folder holds exactly one file, and it has the name the record gives.
    EXPECT_EQ (samples(), juce::StringArray (fileName));
    // The readable prefix of the original name survives in original_file_name.
    EXPECT_TRUE (slot["original_file_name"].toString().startsWith ("Kick")) << slot["original_file_name"].toString();

    // Nothing of the tool's stand-in names is left behind.
    EXPECT_TRUE (run ({ "show" }).out.contains ("A  \"Kick")) << run ({ "show" }).out;
}

// An unreadable model.json is kept, never saved over as empty, and its samples
// stay; changing commands warn and end with a non-zero status, export refuses.
TEST_F (DataSafetyCommands, UnreadableModelIsKeptAndReported)
{
    ASSERT_EQ (run ({ "assign", "1", "A", wav ("Kick.wav").getFullPathName().toStdString() }).status, 0);
    ASSERT_EQ (run ({ "assign", "2", "B", wav ("Snare.wav").getFullPathName().toStdString() }).status, 0);
    const auto stored = samples();
    ASSERT_EQ (stored.size(), 2);

    const auto modelJson = data.getChildFile ("model/model.json");
    const auto text = modelJson.loadFileAsString();
    // Keeping only the first third of the text leaves JSON that cannot be parsed.
    ASSERT_TRUE (modelJson.replaceWithText (text.substring (0, text.length() / 3)));

    // A changing command fails with a non-zero status and names the kept copy,
    // model.json.unreadable-*.
    const auto renamed = run ({ "rename", "3", "A", "x" });
    EXPECT_NE (renamed.status, 0);
    EXPECT_TRUE (renamed.err.contains ("model.json.unreadable-")) << renamed.err;

    // favorite ends with status 3 and a warning rather than a refusal.
    const auto favorite = run ({ "favorite", "4" });
    EXPECT_EQ (favorite.status, 3) << favorite.err;
    EXPECT_TRUE (favorite.err.contains ("warning:")) << favorite.err;

    // show still succeeds with status 0 but reports the unreadable model on stderr.
    const auto shown = run ({ "show" });
    EXPECT_EQ (shown.status, 0);
    EXPECT_TRUE (shown.err.contains ("could not be read")) << shown.err;

    // The drive already holds a device file. The refused export must end with status 1 and leave
    // that file in place.
    const auto drive = work / "drive";
    const auto deviceFile = drive.getChildFile ("Orvelle/ZENTO-8/01/keep.wav");
    deviceFile.getParentDirectory().createDirectory();
    deviceFile.replaceWithText ("device content");
    const auto exported = run ({ "export", drive.getFullPathName().toStdString() });
    EXPECT_EQ (exported.status, 1);
    EXPECT_TRUE (deviceFile.existsAsFile());

    EXPECT_EQ (samples(), stored);
    // After all these commands the model folder holds exactly one unreadable copy, and the stored
    // samples are unchanged.
    EXPECT_EQ (data.getChildFile ("model").findChildFiles (juce::File::findFiles, false, "model.json.unreadable-*").size(), 1);
}
