/*
 * Tests for exporting a data set to a device folder on a drive and importing it back. The
 * DeviceTest fixture builds a fresh data set over temporary project, scratch and drive folders. It
 * fills slots through the shared helpers and reads the exported settings JSON. Progress objects
 * record every value and can cancel after a set number of polls. Failure tests compare a snapshot
 * of the stored model and the exported files before and after, so a failed export or import must
 * leave no trace.
 */
#include "DataSetTestHelpers.h"
#include "common/CheckedFileWriter.h"
#include "padkit/dataset/DataSetErrors.h"
#include "padkit/dataset/DeviceLayout.h"
#include "padkit/dataset/PdkDataSet.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

using namespace padkit::dataset;

namespace
{
/** Records every progress value; cancels after a number of polls when asked. */
struct RecordingProgress : TaskProgress
{
    explicit RecordingProgress (int cancelAfterPolls = -1)
        : cancelAfter (cancelAfterPolls)
    {
    }

    // polls only counts while cancelling is armed. With cancelAfter 4, polls 1 to 4 return false
    // and the fifth returns true.
    bool shouldCancel() override { return cancelAfter >= 0 && ++polls > cancelAfter; }
    void setProgress (double p) override { values.push_back (p); }

    int polls = 0, cancelAfter;
    std::vector<double> values;
};

/** The bytes of the "data" chunk of a RIFF WAVE file. */
juce::MemoryBlock dataChunk (const juce::File& wav)
{
    juce::MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    const auto* p = static_cast<const char*> (bytes.getData());

    // The scan starts at 12, past the RIFF header and WAVE tag. Each chunk is an 8-byte id and
    // little-endian size, then its body.
    for (size_t pos = 12; pos + 8 <= bytes.getSize();)
    {
        const auto size = (size_t) juce::ByteOrder::littleEndianInt (p + pos + 4);

        if (juce::String (p + pos, 4) == "data")
            return { p + pos + 8, juce::jmin (size, bytes.getSize() - pos - 8) };

        // Odd-sized chunks carry a pad byte, so a 5-byte chunk advances pos by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }

    // No data chunk gives an empty block.
    return {};
}

juce::String md5 (const juce::File& f) { return juce::MD5 (f).toHexString(); }

struct DeviceTest : ::testing::Test
{
    test::ScopedProjectDir project;
    test::ScopedTempDir scratch, drive;
    // A new instance per test, so model state does not leak between tests.
    std::unique_ptr<PdkDataSet> dataSet = PdkDataSet::createInstance();

    PdkModel& model() { return *dataSet->getModel(); }
    PdkBank& bank (int b) { return *model().getBankList().getUnchecked (b); }
    PdkSlot& slot (int b, int s) { return *bank (b).getSlotList().getUnchecked (s); }

    juce::File deviceFolder() const { return drive / "Orvelle/ZENTO-8"; }
    juce::File settingsFile() const { return deviceFolder().getChildFile ("ZENTO-8SETTINGS.json"); }
    juce::var settings() const { return juce::JSON::parse (settingsFile()); }
    juce::var settingsSlot (int b, int s) const { return settings()["bank"][b]["slot"][s]; }

    void fill (int b, int s, const juce::String& name, int frames)
    {
        // The seed b * 4 + s + 1 gives each slot with s below 4 different noise. Equal file names
        // therefore still have different contents.
        ASSERT_TRUE (test::fillSlot (slot (b, s), scratch.get(), name, frames, b * 4 + s + 1));
    }

    void flushSaves()
    {
        // Pumping first lets posted changes reach the model before both are saved, so disk matches
        // memory.
        test::pumpFor (20);
        model().saveIfNeeded();
        dataSet->getBankCollection()->saveIfNeeded();
    }

    /** The stored model folder and the model as the records hold it. */
    juce::String snapshot()
    {
        flushSaves();
        const auto tree = test::describeTree (project.get().getChildFile ("model"));
        // The file hashes and the model's JSON together catch a change either on disk or in
        // memory.
        return tree.getDescription() + "\n" + juce::JSON::toString (model().saveToJson());
    }

    juce::StringArray workFolders() const
    {
        juce::StringArray names;

        // Import works in tmp* folders inside the project; tests expect none left afterwards.
        for (const auto& f : project.get().findChildFiles (juce::File::findDirectories, false, "tmp*"))
            names.add (f.getFileName());

        return names;
    }

    juce::Result exportNow()
    {
        RecordingProgress progress;
        return dataSet->exportToDevice (drive.get(), progress);
    }

    /** Imports and lets the posted reload run. */
    juce::Result importNow (TaskProgress& progress)
    {
        const auto result = dataSet->ImportFromDevice (drive.get(), progress);
        // The import posts a reload, so the message loop runs before the result is checked.
        test::pumpFor (50);
        return result;
    }

    juce::Result importNow()
    {
        RecordingProgress progress;
        return importNow (progress);
    }
};
} // namespace

TEST_F (DeviceTest, ExportWritesTheLayoutWithOneFolderPerBank)
{
    fill (0, 0, "Kick", 4800);
    // The data set names copies Kick(2) onward. The device numbers names per bank folder, so bank
    // 2's Kick(3) and Kick(4) come out as Kick.wav and Kick(2).wav.
    fill (0, 1, "Kick", 4800); // stored as Kick(2).wav
    fill (1, 2, "Kick", 4800); // Kick(3).wav
    fill (1, 3, "Kick", 4800); // Kick(4).wav
    bank (0).setBankName ("Drums");
    slot (0, 1).setBpmX100 (12000);
    model().setFavoriteIndex (1);

    // Without the reading back the bar counts the slots alone.
    dataSet->setVerifyAfterExport (false);
    RecordingProgress progress;
    ASSERT_TRUE (dataSet->exportToDevice (drive.get(), progress).wasOk());

    for (auto folder : { "01", "02" })
    {
        const auto files = deviceFolder().getChildFile (folder).findChildFiles (juce::File::findFiles, false);
        juce::StringArray names;

        for (const auto& f : files)
            names.add (f.getFileName());

        // Case-sensitive order puts "Kick(2).wav" before "Kick.wav" because '(' sorts below '.'.
        names.sort (false);
        EXPECT_EQ (names, juce::StringArray ({ "Kick(2).wav", "Kick.wav" })) << folder;
    }

    // Every bank has its folder, empty ones included.
    for (int b = 0; b < DeviceLimits::numBanks; ++b)
        EXPECT_TRUE (DeviceLayout::getBankFolder (deviceFolder(), b).isDirectory()) << b;

    const auto json = settings();
    EXPECT_EQ ((int) json["favorite"], 1);
    ASSERT_EQ (json["bank"].size(), DeviceLimits::numBanks);
    EXPECT_EQ (json["bank"][0]["bank_name"].toString(), "Drums");
    EXPECT_EQ (json["bank"][1]["slot"][2]["file_name"].toString(), "Kick.wav");
    EXPECT_EQ (json["bank"][1]["slot"][3]["file_name"].toString(), "Kick(2).wav");

    // The device keys only, in the stored order.
    const auto kick2Json = settingsSlot (0, 1);
    auto* kick2 = kick2Json.getDynamicObject();
    ASSERT_NE (kick2, nullptr);
    juce::StringArray keys;

    for (const auto& p : kick2->getProperties())
        keys.add (p.name.toString());

    // The stored order and key set must match exactly. Keys used only by the data set, such as the
    // sample range, must not appear.
    EXPECT_EQ (keys, juce::StringArray ({ "file_size", "bpm", "sample_num", "time_length", "beat_length", "gain", "channel_num", "is_loop", "is_dubkick_mode", "slot_number", "file_name", "slot_name" }));
    EXPECT_EQ ((int) kick2->getProperty ("bpm"), 12000);
    // An unfilled slot still gets an entry with an empty file name.
    EXPECT_EQ (settingsSlot (3, 0)["file_name"].toString(), "");

    // Progress: k / 60 before each slot, then the end.
    ASSERT_EQ (progress.values.size(), (size_t) DeviceLimits::numSlotsOnDevice + 1);

    for (int k = 0; k < DeviceLimits::numSlotsOnDevice; ++k)
        EXPECT_DOUBLE_EQ (progress.values[(size_t) k], k / (double) DeviceLimits::numSlotsOnDevice);

    EXPECT_EQ (progress.values.back(), 1.0);

    // Reading back takes the last fifth of the bar, which only moves on.
    dataSet->setVerifyAfterExport (true);
    RecordingProgress verifying;
    ASSERT_TRUE (dataSet->exportToDevice (drive.get(), verifying).wasOk());
    // Writing is scaled to 0.8 of the bar, so the first step after 0 is 0.8 / numSlotsOnDevice
    // rather than 1 / numSlotsOnDevice.
    EXPECT_DOUBLE_EQ (verifying.values[1], 0.8 / DeviceLimits::numSlotsOnDevice);
    EXPECT_TRUE (std::is_sorted (verifying.values.begin(), verifying.values.end()));
    // The reading back adds its own steps after the writing steps.
    EXPECT_GT (verifying.values.size(), progress.values.size());
    EXPECT_EQ (verifying.values.back(), 1.0);
}

TEST_F (DeviceTest, WholeSamplesAreCopiedAndTrimmedOnesCutToTheirFrames)
{
    fill (0, 0, "Whole", 4800);
    fill (0, 1, "Head", 4800);
    fill (0, 2, "Tail", 4800);
    fill (0, 3, "Middle", 4800);
    slot (0, 1).setSampleRange ({ 0, 1000 });
    slot (0, 2).setSampleRange ({ 3800, 4800 });
    slot (0, 3).setSampleRange ({ 100, 1000 });

    ASSERT_TRUE (exportNow().wasOk());
    const auto folder = deviceFolder().getChildFile ("01");

    // An untrimmed slot is copied byte for byte, header included.
    EXPECT_EQ (md5 (folder.getChildFile ("Whole.wav")), md5 (slot (0, 0).getActualAudioFilePath()));

    const struct
    {
        const char* name;
        int slot, start, end;
    } trimmed[] = { { "Head.wav", 1, 0, 1000 }, { "Tail.wav", 2, 3800, 4800 }, { "Middle.wav", 3, 100, 1000 } };

    for (const auto& t : trimmed)
    {
        const auto file = folder.getChildFile (t.name);
        // Six bytes per frame, so Head's 1000 frames give 6000 data bytes and a 6044-byte file
        // with a 44-byte header.
        const auto frameBytes = (size_t) (t.end - t.start) * 6;
        EXPECT_EQ (file.getSize(), (juce::int64) (44 + frameBytes)) << t.name;

        const auto source = dataChunk (slot (0, t.slot).getActualAudioFilePath());
        // The expected bytes start t.start frames into the source's data, e.g. 100 * 6 = 600 bytes
        // in for Middle.
        const juce::MemoryBlock expected (static_cast<const char*> (source.getData()) + t.start * 6, frameBytes);
        EXPECT_EQ (dataChunk (file), expected) << t.name;
    }

    // The settings file still describes the data set's WAV and the trimmed time.
    EXPECT_EQ ((int) settingsSlot (0, 3)["sample_num"], 4800);
    EXPECT_NEAR ((double) settingsSlot (0, 3)["time_length"], 900.0 / 96000.0, 1e-12);
}

TEST_F (DeviceTest, ExportReplacesThePreviousExportButKeepsHiddenFiles)
{
    fill (0, 0, "Kick", 4800);

    // Hidden files, a dot folder, a stray text file, stale WAVs in bank folders and an empty
    // settings file are planted before the export.
    for (auto path : { ".DS_Store", "01/.hidden", "01/Old.wav", "07/Stale.wav", "notes.txt", "ZENTO-8SETTINGS.json", ".Trashes/x.wav" })
        deviceFolder().getChildFile (path).create();

    // A file at the drive root, outside the device folder, must survive.
    drive.get().getChildFile ("mine.txt").replaceWithText ("the user's");

    ASSERT_TRUE (exportNow().wasOk());

    // Only the WAV files and the settings file an export writes are replaced.
    for (auto path : { ".DS_Store", "01/.hidden", ".Trashes/x.wav", "01/Kick.wav", "notes.txt" })
        EXPECT_TRUE (deviceFolder().getChildFile (path).existsAsFile()) << path;

    for (auto path : { "01/Old.wav", "07/Stale.wav" })
        EXPECT_FALSE (deviceFolder().getChildFile (path).exists()) << path;

    EXPECT_TRUE (settings().isObject());
    EXPECT_EQ (drive.get().getChildFile ("mine.txt").loadFileAsString(), "the user's");
}

TEST_F (DeviceTest, ExportDoesNotFollowLinksOutOfTheDeviceFolder)
{
    const auto elsewhere = scratch / "elsewhere";
    elsewhere.getChildFile ("precious.wav").create();
    deviceFolder().createDirectory();
    // The link inside the device folder points at a folder outside it. Clearing the old export
    // must not delete through it.
    ASSERT_TRUE (elsewhere.createSymbolicLink (deviceFolder().getChildFile ("linked"), true));

    ASSERT_TRUE (exportNow().wasOk());
    EXPECT_TRUE (elsewhere.getChildFile ("precious.wav").existsAsFile());
}

// A sample that is missing is found before the previous export is touched;
// a cancelled export leaves the previous one whole.
TEST_F (DeviceTest, FailedOrCancelledExportsKeepThePreviousOne)
{
    fill (0, 0, "Kick", 4800);
    fill (2, 1, "Snare", 4800);
    ASSERT_TRUE (exportNow().wasOk());
    const auto previous = settingsFile().loadFileAsString();

    // Removing a slot's source makes the export fail at its check, before anything on the drive
    // changes.
    slot (2, 1).getActualAudioFilePath().deleteFile();
    EXPECT_EQ (exportNow().getErrorMessage(), "notfound");
    EXPECT_EQ (settingsFile().loadFileAsString(), previous);
    // Bank 3's folder still holds the earlier export's Snare.
    EXPECT_TRUE (deviceFolder().getChildFile ("03").getNumberOfChildFiles (juce::File::findFiles) > 0);

    fill (2, 1, "Snare", 4800);
    RecordingProgress cancelling (4); // the start and three slots
    // Cancelling on the fifth poll leaves three recorded progress values and the old settings.
    EXPECT_EQ (dataSet->exportToDevice (drive.get(), cancelling).getErrorMessage(), "cancelled");
    EXPECT_EQ (settingsFile().loadFileAsString(), previous);
    EXPECT_EQ (cancelling.values.size(), 3u);
    // Only the two WAVs from the earlier export remain; nothing half-written is left.
    EXPECT_EQ (deviceFolder().findChildFiles (juce::File::findFiles, true, "*.wav").size(), 2);
    // The in-progress marker is removed on failure as well as success.
    EXPECT_FALSE (deviceFolder().getChildFile (".export-in-progress").exists());
}

// A drive that returns other bytes than it took (a failing or counterfeit
// stick) fails the reading back, which names the first such file and keeps
// the previous export whole; without the reading back it goes unnoticed.
TEST_F (DeviceTest, ReadingBackCatchesAChangedFileAndKeepsThePreviousExport)
{
    fill (0, 0, "Kick", 4800);
    fill (1, 2, "Snare", 4800);
    ASSERT_TRUE (exportNow().wasOk());
    const auto previous = settingsFile().loadFileAsString();
    const auto kick = deviceFolder().getChildFile ("01/Kick.wav");
    const auto previousKick = md5 (kick);

    // Trimming forces a rewrite of Kick rather than a copy, and the fault hits byte 2000 of its
    // 23940 data bytes (3990 frames * 6).
    slot (0, 0).setSampleRange ({ 10, 4000 }); // trimmed this time
    juce::Result result = juce::Result::ok();

    {
        // The fault is scoped, so writes after this block are normal again.
        const auto changesWhatItStores = common::CheckedFileWriter::ScopedFault::corruptingByteAt (2000);
        result = exportNow();
    }

    // The error message encodes the failing file's path relative to the device folder;
    // getVerifyFailureFile reads it back out.
    EXPECT_EQ (getVerifyFailureFile (result.getErrorMessage()), "01/Kick.wav") << result.getErrorMessage();
    EXPECT_EQ (settingsFile().loadFileAsString(), previous);
    // The earlier Kick's hash is unchanged, so the failed export replaced nothing.
    EXPECT_EQ (md5 (kick), previousKick);
    EXPECT_TRUE (deviceFolder().getChildFile ("02/Snare.wav").existsAsFile());
    EXPECT_FALSE (deviceFolder().getChildFile (".export-in-progress").exists());

    dataSet->setVerifyAfterExport (false);

    {
        const auto changesWhatItStores = common::CheckedFileWriter::ScopedFault::corruptingByteAt (2000);
        EXPECT_TRUE (exportNow().wasOk());
    }

    // The drive's copy differs from the sample's range, and nothing said so.
    const auto source = dataChunk (slot (0, 0).getActualAudioFilePath());
    // The range 10..4000 is 3990 frames starting 60 bytes into the source data.
    const juce::MemoryBlock range (static_cast<const char*> (source.getData()) + 10 * 6, 3990 * 6);
    EXPECT_EQ (dataChunk (kick).getSize(), range.getSize());
    // Same size but different bytes: without reading back, the corruption is written silently.
    EXPECT_NE (dataChunk (kick), range);
}

// A write the drive refuses (full, failing) fails the export naming the file
// it was writing, with the reading back on or off, and the previous export
// stays whole.
TEST_F (DeviceTest, AFailedWriteNamesItsFileAndKeepsThePreviousExport)
{
    fill (0, 0, "Kick", 4800);
    fill (1, 2, "Snare", 4800);
    ASSERT_TRUE (exportNow().wasOk());
    const auto previous = settingsFile().loadFileAsString();
    // Kick is untrimmed, so its export copies exactly kickSize bytes.
    const auto kickSize = slot (0, 0).getActualAudioFilePath().getSize();

    for (const auto verify : { true, false })
    {
        dataSet->setVerifyAfterExport (verify);
        juce::Result result = juce::Result::ok();

        {
            // Room for the first sample and part of the second.
            const common::CheckedFileWriter::ScopedFault diskFull (kickSize + 1000);
            result = exportNow();
        }

        EXPECT_EQ (getCopyFailureFile (result.getErrorMessage()), "02/Snare.wav") << result.getErrorMessage();
        EXPECT_EQ (settingsFile().loadFileAsString(), previous);
        EXPECT_TRUE (deviceFolder().getChildFile ("01/Kick.wav").existsAsFile());
        EXPECT_FALSE (deviceFolder().getChildFile (".export-in-progress").exists());
    }
}

TEST_F (DeviceTest, RoundTripKeepsBanksNamesAndPlaybackSettings)
{
    fill (0, 0, "Kick", 9600);
    fill (0, 2, "Loop", 9600);
    fill (4, 3, "Vox (2)", 9600);
    bank (0).setBankName ("Drums");
    bank (4).setBankName ("Voices");
    slot (0, 0).setSlotName ("Big kick");
    slot (0, 0).setDubkickMode (true);
    slot (0, 0).setGainDb (-3.5f);
    slot (0, 2).setLoop (true);
    slot (0, 2).setBpmX100 (12345);
    slot (0, 2).setSampleRange ({ 960, 5760 });
    slot (4, 3).setGainDb (6.0f);
    model().setFavoriteIndex (4);

    ASSERT_TRUE (exportNow().wasOk());

    // Clearing the model and renaming bank 0, then saving, means only the import can restore the
    // values checked below.
    model().deleteContent();
    bank (0).setBankName ("something else");
    flushSaves();

    ASSERT_TRUE (importNow().wasOk());
    // The reload is posted, so the test waits until bank 0's name returns.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return bank (0).getBankName() == "Drums"; }));

    EXPECT_EQ (bank (4).getBankName(), "Voices");
    EXPECT_EQ (model().getFavoriteIndex(), 4);
    EXPECT_EQ (slot (0, 0).getSlotName(), "Big kick");
    EXPECT_TRUE (slot (0, 0).isDubkickMode());
    EXPECT_FLOAT_EQ (slot (0, 0).getGainDb(), -3.5f);
    EXPECT_TRUE (slot (0, 2).isLoop());
    EXPECT_EQ (slot (0, 2).getBpmX100(), 12345);
    EXPECT_FLOAT_EQ (slot (4, 3).getGainDb(), 6.0f);
    // Slot 0,1 was empty on export and stays without a file.
    EXPECT_FALSE (slot (0, 1).getActualAudioFilePath().exists());

    // Every range now covers the whole, already trimmed, WAV.
    EXPECT_EQ (slot (0, 2).getSampleRange(), (juce::Range<juce::int64> (0, 4800)));
    EXPECT_EQ (slot (0, 0).getSampleRange(), (juce::Range<juce::int64> (0, 9600)));
    EXPECT_DOUBLE_EQ (slot (0, 2).getTimeLengthSec(), 0.05);
    // The slot filled from "Vox (2).wav" comes back showing Vox.wav.
    EXPECT_EQ (slot (4, 3).getDisplayAudioFileName(), "Vox.wav");
    // Imported samples are copied into the project's model/samples folder, not used from the
    // drive.
    EXPECT_EQ (slot (0, 2).getActualAudioFilePath().getParentDirectory(), project.get().getChildFile ("model/samples"));
    EXPECT_EQ (dataChunk (slot (0, 2).getActualAudioFilePath()), dataChunk (deviceFolder().getChildFile ("01/Loop.wav")));

    EXPECT_TRUE (workFolders().isEmpty()) << workFolders().joinIntoString (",");
}

TEST_F (DeviceTest, ImportOfTenBanksEmptiesTheRest)
{
    fill (0, 0, "Kick", 4800);
    ASSERT_TRUE (exportNow().wasOk());

    auto json = settings();
    // Drops the banks from index 10 on, so the file lists only ten banks.
    json["bank"].getArray()->removeRange (10, 5);
    settingsFile().replaceWithText (juce::JSON::toString (json));

    // Bank 12 gets content after the export, so the import must clear it.
    fill (12, 1, "Later", 4800);
    bank (12).setBankName ("Later");
    ASSERT_TRUE (importNow().wasOk());
    // Waiting on bank 12's empty name shows the reload has run.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return bank (12).getBankName().isEmpty(); }));

    // Every slot of every bank absent from the file ends with no audio file.
    for (int b = 10; b < DeviceLimits::numBanks; ++b)
        for (int s = 0; s < DeviceLimits::numSlotsPerBank; ++s)
            EXPECT_EQ (slot (b, s).getActualAudioFilePath(), juce::File()) << b << s;

    EXPECT_TRUE (slot (0, 0).getActualAudioFilePath().existsAsFile());
}

TEST_F (DeviceTest, AFailedImportLeavesThePreviousDeviceSetExactlyAsItWas)
{
    fill (0, 0, "Kick", 4800);
    ASSERT_TRUE (exportNow().wasOk());
    const auto goodSettings = settingsFile().loadFileAsString();

    fill (3, 2, "Current", 4800);
    bank (3).setBankName ("Current");
    // Each failing import below must leave this exact snapshot.
    const auto before = snapshot();

    const auto withSlot = [&] (const juce::String& slotJson)
    {
        // Wraps one slot's JSON in a file with a single bank, so each case varies only that slot.
        return R"({"favorite": 0, "bank": [{"bank_name": "x", "slot": [)" + slotJson + "]}]}";
    };

    const struct
    {
        const char* what;
        juce::String content;
        const char* expected;
    } cases[] = {
        { "no settings file", {}, "notfound" },
        { "not JSON", "ZENTO", "invalidformat" },
        { "an array", "[1, 2]", "invalidformat" },
        { "a bank that is no object", R"({"bank": [5]})", "invalidformat" },
        { "a slot that is no object", withSlot (R"("x")"), "invalidformat" },
        { "a name leading out of the bank folder", withSlot (R"({"file_name": "../../../etc/passwd"})"), "invalidformat" },
        { "deep nesting", "{\"bank\": " + juce::String::repeatedString ("[", 100000), "invalidformat" },
        { "a missing WAV", withSlot (R"({"file_name": "Missing.wav"})"), "notfound" },
        { "no banks", "{}", "invalidformat" },
        { "an empty bank list", R"({"favorite": 0, "bank": []})", "invalidformat" },
        { "banks an object", R"({"favorite": 0, "bank": {"slot": []}})", "invalidformat" },
        { "slots an object", R"({"favorite": 0, "bank": [{"slot": {"file_name": ""}}]})", "invalidformat" },
        { "a bank without slots", R"({"favorite": 0, "bank": [{"bank_name": "x"}]})", "invalidformat" },
        { "a favourite that is text", R"({"favorite": "x", "bank": [{"slot": []}]})", "invalidformat" },
        { "a huge BPM", withSlot (R"({"bpm": 1e300})"), "invalidformat" },
        { "a bank name that is an object", R"({"favorite": 0, "bank": [{"bank_name": {}, "slot": []}]})", "invalidformat" },
        { "a slot name that is an array", withSlot (R"({"slot_name": [1]})"), "invalidformat" },
        { "sixteen banks", R"({"favorite": 0, "bank": [)" + juce::String::repeatedString (R"({"slot": []}, )", 15) + R"({"slot": []}]})", "invalidformat" },
        { "five slots", withSlot ("{}, {}, {}, {}, {}"), "invalidformat" },
        { "a missing WAV after good ones", goodSettings.replace ("\"file_name\": \"\"", "\"file_name\": \"Gone.wav\""), "notfound" },
    };

    for (const auto& c : cases)
    {
        // Cases with empty content leave no settings file, which gives notfound.
        settingsFile().deleteFile();

        if (c.content.isNotEmpty())
            settingsFile().replaceWithText (c.content);

        EXPECT_EQ (importNow().getErrorMessage(), c.expected) << c.what;
        // Neither the stored model folder nor the in-memory model may change on failure.
        EXPECT_EQ (snapshot(), before) << c.what;
        EXPECT_TRUE (workFolders().isEmpty()) << c.what;
    }

    settingsFile().replaceWithText (goodSettings);
    // Cancelling on the eleventh poll must roll back as fully as the bad inputs.
    RecordingProgress cancelling (10);
    EXPECT_EQ (importNow (cancelling).getErrorMessage(), "cancelled");
    EXPECT_EQ (snapshot(), before);
    EXPECT_TRUE (workFolders().isEmpty());
}

TEST_F (DeviceTest, ImportKeepsUnsavedCollectionEdits)
{
    fill (0, 0, "Kick", 4800);
    ASSERT_TRUE (exportNow().wasOk());

    auto& collection = *dataSet->getBankCollection();
    // Adding a bank marks the collection dirty without saving it. The import's reload must keep
    // the unsaved edit.
    collection.add (&bank (0));
    test::pumpFor (20); // marks the collection dirty; its autosave is 3 s away

    ASSERT_TRUE (importNow().wasOk());
    test::pumpFor (50);
    EXPECT_EQ (collection.size(), 1);
}

TEST (PdkSlotDeviceKeys, FilterAndInjectAdaptOneSlotObject)
{
    test::ScopedTempDir dir;
    // Both are called with null first, so they must accept it without touching anything.
    PdkSlot::filterExportProperties (nullptr);
    PdkSlot::injectImportProperties (nullptr, {}, {});

    auto slot = juce::JSON::parse (R"({"bpm": 1, "start_sample": 5, "end_sample": 9, "beat_bpm_lock": 1,
                                       "display_file_name": "a", "original_file_name": "b", "file_name": "c"})");
    PdkSlot::filterExportProperties (slot.getDynamicObject());
    // Only bpm and file_name pass the filter; the range, lock and name keys are stripped.
    EXPECT_EQ (juce::JSON::toString (slot, true), R"({"bpm": 1, "file_name": "c"})");

    const auto wav = test::writeWav (dir / "Kick(2).wav", 1234);
    // The import side adds the range from the WAV's 1234 frames and builds the display name from
    // "Kick" plus ".wav". The on-device name becomes both the original and the stored file name.
    PdkSlot::injectImportProperties (slot.getDynamicObject(), wav, "Kick");
    EXPECT_EQ ((int) slot["start_sample"], 0);
    EXPECT_EQ ((int) slot["end_sample"], 1234);
    EXPECT_EQ (slot["display_file_name"].toString(), "Kick.wav");
    EXPECT_EQ (slot["original_file_name"].toString(), "Kick(2).wav");
    EXPECT_EQ (slot["file_name"].toString(), "Kick(2).wav");

    // No file and no name reset the range end to 0 and clear all three names.
    PdkSlot::injectImportProperties (slot.getDynamicObject(), {}, {});
    EXPECT_EQ ((int) slot["end_sample"], 0);
    EXPECT_EQ (slot["display_file_name"].toString() + slot["original_file_name"].toString() + slot["file_name"].toString(), "");
}
