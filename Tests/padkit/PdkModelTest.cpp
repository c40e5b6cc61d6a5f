/*
 * Checks the model record on its own. It covers what a load gives for missing, partial and broken
 * files and the exact JSON layout written. It also covers which edits mark the model dirty, how
 * saving deletes WAVs that neither the stored file nor a SampleRetention names, and that writes
 * are atomic, skipped when nothing changed, and made three seconds after the last edit. Most tests
 * deliver change messages by pumping and then call timerCallback directly, while the last steps
 * time with a ManualClock.
 */
#include "DataSetTestHelpers.h"
#include "common/ClockTimer.h"
#include "common/JsonFile.h"
#include "padkit/dataset/PdkModelImpl.h"
#include "padkit/dataset/SampleRetention.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>

using namespace padkit::dataset;

namespace
{
struct ModelTest : ::testing::Test
{
    test::ScopedTempDir dir, scratch;
    juce::File jsonFile = dir / "model/model.json";
    PdkModelImpl model;

    PdkSlot& slot (int bank, int index) { return *model.getBankList().getUnchecked (bank)->getSlotList().getUnchecked (index); }
    PdkBank& bank (int index) { return *model.getBankList().getUnchecked (index); }

    /** Delivers the pending change messages, then writes as the timer would. */
    void settleAndSave()
    {
        test::pumpFor (20);
        ASSERT_TRUE (model.isTimerRunning());
        model.timerCallback();
    }
};
} // namespace

TEST_F (ModelTest, MissingFileGivesEmptyModelAndIsWrittenByTheAutosave)
{
    // A missing file still creates the model folder and leaves the model dirty, so the autosave
    // writes the file.
    model.loadFromJsonFile (jsonFile);
    EXPECT_TRUE ((dir / "model").isDirectory());
    EXPECT_FALSE (jsonFile.exists());
    EXPECT_TRUE (model.isDirty());

    settleAndSave();
    EXPECT_FALSE (model.isDirty());

    const auto json = common::JsonFile::read (jsonFile);
    EXPECT_EQ (json["favorite"], juce::var (0));
    ASSERT_NE (json["bank"].getArray(), nullptr);
    // The written file has every one of the numBanks banks.
    EXPECT_EQ (json["bank"].size(), DeviceLimits::numBanks);
}

TEST_F (ModelTest, ModelJsonLayoutMatchesTheStoredFormat)
{
    model.loadFromJsonFile (jsonFile);
    ASSERT_TRUE (test::fillSlot (slot (0, 1), scratch.get(), "Kick", 9600, 3));
    slot (0, 1).setBpmX100 (12000);
    slot (0, 1).setGainDb (-1.5f);
    bank (0).setBankName ("Drums");
    model.setFavoriteIndex (2);
    settleAndSave();

    // file_size is the real WAV's size, substituted for SIZE in the expected text.
    const auto size = slot (0, 1).getActualAudioFilePath().getSize();
    const auto text = jsonFile.loadFileAsString();

    // The first bank, with one filled slot, as the file holds it.
    const juce::String expectedStart = juce::String (R"({
  "favorite": 2,
  "bank": [
    {
      "bank_number": 0,
      "bank_name": "Drums",
      "slot": [
        {
          "file_size": 0,
          "bpm": 0,
          "sample_num": 0,
          "start_sample": 0,
          "end_sample": 0,
          "time_length": 0.0,
          "beat_length": 0.0,
          "gain": 0.0,
          "channel_num": 0,
          "is_loop": 0,
          "is_dubkick_mode": 0,
          "slot_number": 0,
          "file_name": "",
          "display_file_name": "",
          "original_file_name": "",
          "slot_name": ""
        },
        {
          "file_size": SIZE,
          "bpm": 12000,
          "sample_num": 9600,
          "start_sample": 0,
          "end_sample": 9600,
          "time_length": 0.1,
          "beat_length": 0.2000000029802322,
          "gain": -1.5,
          "channel_num": 2,
          "is_loop": 0,
          "is_dubkick_mode": 0,
          "slot_number": 1,
          "file_name": "Kick.wav",
          "display_file_name": "Kick.wav",
          "original_file_name": "Kick.wav",
          "slot_name": "Kick"
        },)")
                                           .replace ("SIZE", juce::String (size))
                                           .replace ("\n", juce::newLine);

    EXPECT_TRUE (text.startsWith (expectedStart)) << text.substring (0, 1600);
    EXPECT_TRUE (text.contains ("\"bank_number\": 14"));
    // Flags such as is_loop are written as 0 or 1, so the word true never appears.
    EXPECT_FALSE (text.contains ("true"));
}

TEST_F (ModelTest, PartialAndBrokenFilesLoadWithDefaults)
{
    jsonFile.getParentDirectory().createDirectory();
    // favorite 20 is out of range, only two banks are given, and the second holds a single slot
    // with just a name.
    jsonFile.replaceWithText (R"({"favorite": 20, "bank": [{"bank_name": "A"}, {"bank_name": "B", "slot": [{"slot_name": "s"}]}]})");

    model.loadFromJsonFile (jsonFile);
    EXPECT_EQ (model.getFavoriteIndex(), 20); // stored as read, clamped only when set
    EXPECT_EQ (bank (0).getBankName(), "A");
    EXPECT_EQ (bank (1).getBankName(), "B");
    EXPECT_EQ (slot (1, 0).getSlotName(), "s");
    // Banks the file lacks get defaults, such as an empty name.
    EXPECT_EQ (bank (2).getBankName(), "");

    // Change messages of the load arrive afterwards and schedule one write.
    settleAndSave();
    // The save after the load writes all numBanks banks, not only the two read.
    EXPECT_EQ (common::JsonFile::read (jsonFile)["bank"].size(), DeviceLimits::numBanks);

    model.setFavoriteIndex (20);
    // Setting clamps into range: 20 becomes 14 and -1 becomes 0.
    EXPECT_EQ (model.getFavoriteIndex(), 14);
    model.setFavoriteIndex (-1);
    EXPECT_EQ (model.getFavoriteIndex(), 0);

    jsonFile.replaceWithText ("{ broken");
    // Unparseable JSON resets the model to defaults, favourite 0 included.
    model.loadFromJsonFile (jsonFile);
    EXPECT_EQ (bank (0).getBankName(), "");
    EXPECT_EQ (model.getFavoriteIndex(), 0);
}

TEST_F (ModelTest, EveryRecordMarksTheModelDirty)
{
    model.loadFromJsonFile (jsonFile);
    settleAndSave();

    // The two swaps use different pairs, so each changes the slot order.
    const std::function<void()> edits[] = {
        [&]
        { bank (3).setBankName ("x"); },
        [&]
        { slot (4, 2).setGainDb (1.0f); },
        [&]
        { bank (5).getSlotList().swap (0, 3); },
        [&]
        { bank (5).getSlotList().swap (0, 4); },
        [&]
        { model.setFavoriteIndex (3); },
    };

    for (const auto& edit : edits)
    {
        // Each edit must start from a clean model, so every edit is shown to mark it dirty by
        // itself.
        ASSERT_FALSE (model.isDirty());
        edit();
        test::pumpFor (20);
        EXPECT_TRUE (model.isDirty());
        EXPECT_TRUE (model.isTimerRunning());
        model.timerCallback();
    }
}

TEST_F (ModelTest, SaveDeletesUnreferencedWavsOnly)
{
    model.loadFromJsonFile (jsonFile);
    ASSERT_TRUE (test::fillSlot (slot (0, 0), scratch.get(), "keep", 100, 1));
    const auto samples = dir / "model/samples";
    // An unreferenced WAV, a non-WAV file and a hidden WAV sit beside the slot's sample.
    test::writeWav (samples.getChildFile ("stray.wav"), 10);
    samples.getChildFile ("notes.txt").replaceWithText ("x");
    samples.getChildFile (".hidden.wav").replaceWithText ("x");
    settleAndSave();

    EXPECT_TRUE (slot (0, 0).getActualAudioFilePath().existsAsFile());
    EXPECT_FALSE (samples.getChildFile ("stray.wav").exists());
    // Only visible .wav files are candidates for deletion.
    EXPECT_TRUE (samples.getChildFile ("notes.txt").exists());
    EXPECT_TRUE (samples.getChildFile (".hidden.wav").exists());

    // Deleting the content writes an empty model, and only then removes the
    // slot files.
    const auto wav = slot (0, 0).getActualAudioFilePath();
    model.deleteContent();
    EXPECT_TRUE (wav.exists());
    settleAndSave();
    EXPECT_FALSE (wav.exists());
    EXPECT_EQ (common::JsonFile::read (jsonFile)["bank"][0]["slot"][0]["file_name"], juce::var (""));
}

TEST_F (ModelTest, TheCleanUpKeepsWhatTheStoredFileOrTheRetentionNames)
{
    model.loadFromJsonFile (jsonFile);
    ASSERT_TRUE (test::fillSlot (slot (0, 0), scratch.get(), "stored", 100, 1));
    settleAndSave();
    const auto stored = slot (0, 0).getActualAudioFilePath();
    const auto samples = stored.getParentDirectory();
    test::writeWav (samples.getChildFile ("retained.wav"), 10);
    test::writeWav (samples.getChildFile ("stray.wav"), 10);

    struct Retention : SampleRetention
    {
        // Names retained.wav for the model record only, and nothing for any other record.
        std::set<juce::String> getRetainedFileNames (Record record) const override
        {
            return record == Record::model ? std::set<juce::String>{ "retained.wav" } : std::set<juce::String>();
        }
    } retention;

    model.setSampleRetention (&retention);

    // The slot was emptied, but its change message has not arrived: the
    // record is not dirty and still thinks the stored file is its state.
    slot (0, 0).deleteContent();
    ASSERT_FALSE (model.isDirty());
    model.deleteUnreferencedWavFiles();

    // The stored file still names this sample, so the clean-up keeps it even though the slot no
    // longer holds it.
    EXPECT_TRUE (stored.existsAsFile());
    EXPECT_TRUE (samples.getChildFile ("retained.wav").existsAsFile());
    // The stray WAV is named by neither the stored file nor the retention, so it goes.
    EXPECT_FALSE (samples.getChildFile ("stray.wav").exists());

    // Saved without it, the sample goes; the retained one goes once let go of.
    settleAndSave();
    EXPECT_FALSE (stored.exists());
    EXPECT_TRUE (samples.getChildFile ("retained.wav").existsAsFile());
    model.setSampleRetention (nullptr);
    model.deleteUnreferencedWavFiles();
    // With no retention set, nothing names retained.wav any more.
    EXPECT_FALSE (samples.getChildFile ("retained.wav").exists());
}

TEST_F (ModelTest, SaveIsAtomicAndAFailedWriteKeepsTheModelDirty)
{
    model.loadFromJsonFile (jsonFile);
    settleAndSave();
    const auto before = jsonFile.loadFileAsString();

    bank (0).setBankName ("renamed");
    test::pumpFor (20);

    // A folder in the way of the rename makes the write fail.
    jsonFile.deleteFile();
    jsonFile.createDirectory();
    jsonFile.getChildFile ("x").replaceWithText ("x");
    // The failed write leaves the model dirty, but the timer is stopped rather than left to retry.
    model.timerCallback();
    EXPECT_TRUE (model.isDirty());
    EXPECT_FALSE (model.isTimerRunning());

    jsonFile.deleteRecursively();
    // With the way cleared, an explicit save writes the pending rename.
    model.saveIfNeeded();
    EXPECT_FALSE (model.isDirty());
    EXPECT_TRUE (jsonFile.loadFileAsString().contains ("renamed"));
    EXPECT_NE (jsonFile.loadFileAsString(), before);

    // No temporary file is left behind.
    EXPECT_EQ (jsonFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

// Change messages that change nothing (every slot reports its load, an edit
// is put back) leave the file alone: no rewrite, so no sync. A real change is
// written as ever, and so is a file whose bytes differ from the model's.
TEST_F (ModelTest, SavingLeavesTheFileAloneWhenNothingChanged)
{
    // Inode and modification time to the nanosecond; a rewrite of the file changes at least one of
    // them.
    const auto identity = [this]
    {
        struct stat info
        {
        };

        EXPECT_EQ (::stat (jsonFile.getFullPathName().toRawUTF8(), &info), 0);
        return std::make_tuple (info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    };

    model.loadFromJsonFile (jsonFile);
    ASSERT_TRUE (test::fillSlot (slot (0, 1), scratch.get(), "Kick", 9600, 3));
    settleAndSave();
    const auto written = identity();
    const auto text = jsonFile.loadFileAsString();

    {
        // A second model reads the same file; its load messages make it dirty, yet its save leaves
        // the file untouched because the content equals what is stored.
        PdkModelImpl reopened;
        reopened.loadFromJsonFile (jsonFile);
        test::pumpFor (20);
        EXPECT_TRUE (reopened.isDirty());
        reopened.saveIfNeeded();
        EXPECT_FALSE (reopened.isDirty());
        reopened.getBankList().getUnchecked (2)->setBankName ("x");
        // The rename is put back before any message is delivered, so the destructor finds nothing
        // new to write.
        reopened.getBankList().getUnchecked (2)->setBankName ("");
    }

    EXPECT_EQ (identity(), written);

    const auto gain = slot (0, 1).getGainDb();
    slot (0, 1).setGainDb (gain - 3.0f);
    // Changing the gain and putting it back before delivery leaves nothing to write.
    slot (0, 1).setGainDb (gain);
    settleAndSave();
    EXPECT_EQ (identity(), written);

    slot (0, 1).setGainDb (gain - 3.0f);
    settleAndSave();
    EXPECT_NE (identity(), written);
    EXPECT_NE (jsonFile.loadFileAsString(), text);
    EXPECT_FLOAT_EQ ((float) common::JsonFile::read (jsonFile)["bank"][0]["slot"][1]["gain"], gain - 3.0f);

    // The same content in other bytes (edited by hand) is written in ours.
    slot (0, 1).setGainDb (gain);
    settleAndSave();
    ASSERT_EQ (jsonFile.loadFileAsString(), text);
    // An extra newline changes the bytes but not the content.
    ASSERT_TRUE (jsonFile.replaceWithText (text + "\n"));
    // Setting the favourite to its own value sends a change message, and the save then finds the
    // bytes differ and rewrites them in the model's own form.
    model.setFavoriteIndex (model.getFavoriteIndex());
    settleAndSave();
    EXPECT_EQ (jsonFile.loadFileAsString(), text);
}

TEST_F (ModelTest, DestructorWritesPendingChanges)
{
    {
        PdkModelImpl other;
        other.loadFromJsonFile (jsonFile);
        // The rename is never delivered or saved before the model is destroyed.
        other.getBankList().getUnchecked (7)->setBankName ("late");
    }

    EXPECT_EQ (common::JsonFile::read (jsonFile)["bank"][7]["bank_name"], juce::var ("late"));
}

TEST (ModelAutosave, WritesThreeSecondsAfterTheLastOfABurst)
{
    // The manual clock drives ClockTimer, so time passes only through advance.
    common::ClockTimer::ManualClock clock;
    test::ScopedTempDir dir;
    const auto jsonFile = dir / "model/model.json";
    PdkModelImpl model;
    model.loadFromJsonFile (jsonFile);
    test::deliverPendingMessages(); // the load's own change messages
    model.saveIfNeeded();

    model.getBankList().getUnchecked (0)->setBankName ("one");
    test::deliverPendingMessages();
    // 1500 ms after the first edit, nothing has been written yet.
    clock.advance (1500);
    EXPECT_TRUE (model.isDirty());
    EXPECT_FALSE (jsonFile.loadFileAsString().contains ("one"));
    // The second edit restarts the three-second wait.
    model.getBankList().getUnchecked (1)->setBankName ("two");
    test::deliverPendingMessages();

    // At 2999 ms after the second edit the model is still dirty, and one more millisecond triggers
    // the write holding both names.
    clock.advance (2999);
    EXPECT_TRUE (model.isDirty()) << "not before 3 s after the last edit";
    clock.advance (1);
    EXPECT_FALSE (model.isDirty()) << "written at 3 s";
    const auto json = common::JsonFile::read (jsonFile);
    EXPECT_EQ (json["bank"][0]["bank_name"], juce::var ("one"));
    EXPECT_EQ (json["bank"][1]["bank_name"], juce::var ("two"));
}
