/*
 * Tests the tool's commands that copy a data set to and from a device folder on a drive, and that
 * list mounted drives, running each command as a child process. StoredDataSet builds a data set in
 * this process, fills slots with seeded noise WAVs and saves it before the tool reads the same
 * project folder. describeBanks reduces a model JSON to the per-slot settings the device keeps, so
 * an exported and a re-imported data set can be compared as text. The tests check the device
 * folder layout and the bytes of a trimmed WAV, refusals that leave the data and the drive
 * unchanged, that export never rewrites the data set, and drive listing from a fake sysfs and
 * mountinfo tree.
 */
#include "ToolRunner.h"
#include "padkit/dataset/PdkDataSet.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_cryptography/juce_cryptography.h>
#include <sys/stat.h>
#include <tuple>

namespace
{
// Writes stereo noise in [-0.5, 0.5) at the given rate as a 24-bit WAV. The file is deleted first
// because a JUCE FileOutputStream on an existing file appends to it, which would leave old bytes
// ahead of the new header.
juce::File writeWav (const juce::File& file, int numFrames, double rate, int seed)
{
    juce::AudioBuffer<float> buffer (2, numFrames);
    juce::Random random (seed);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numFrames; ++i)
            buffer.setSample (c, i, random.nextFloat() - 0.5f);

    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, numFrames);
    return file;
}

/** The data set of the test's project folder, made in this process and
    written to disk before the tool runs on it. */
struct StoredDataSet
{
    // project is declared before dataSet, so the project folder is set up before the data set is
    // created and torn down only after the data set is destroyed.
    test::ScopedProjectDir project;
    test::ScopedTempDir scratch;
    std::unique_ptr<padkit::dataset::PdkDataSet> dataSet = padkit::dataset::PdkDataSet::createInstance();

    // Bank and slot indices are zero-based and unchecked; the tool's bank 1 is bank (0) here.
    padkit::dataset::PdkBank& bank (int b) { return *dataSet->getModel()->getBankList().getUnchecked (b); }
    padkit::dataset::PdkSlot& slot (int b, int s) { return *bank (b).getSlotList().getUnchecked (s); }

    void fill (int b, int s, const juce::String& name, int frames, double rate = 96000.0)
    {
        // The seed b * 4 + s gives every slot different noise, so an MD5 match below can only come
        // from the same sample.
        ASSERT_TRUE (slot (b, s).assignAudioFile (writeWav (scratch / (name + ".wav"), frames, rate, b * 4 + s), nullptr, true));
    }

    void store()
    {
        // Both stores are saved to disk because the tool is a separate process and reads only what
        // was written.
        test::pumpFor (20);
        dataSet->getModel()->saveIfNeeded();
        dataSet->getBankCollection()->saveIfNeeded();
    }

    juce::StringArray args (const juce::String& command, const juce::File& drive) const
    {
        // Builds the arguments in the order every export and import call here uses: data folder,
        // command, drive.
        return { "--data-dir", project.get().getFullPathName(), command, drive.getFullPathName() };
    }
};

/** The bytes of the "data" chunk of a WAV whose header has no other chunk. */
juce::MemoryBlock framesOfPlainWav (const juce::File& wav)
{
    juce::MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    // Skips the 44-byte header of a WAV made only of RIFF, fmt and data chunks. For a file with
    // any other chunk, the result would include header bytes.
    return { static_cast<const char*> (bytes.getData()) + 44, bytes.getSize() - 44 };
}

/** What the device keeps of each slot, bank by bank. */
juce::String describeBanks (const juce::var& json)
{
    juce::String text;
    // Writes the favorite, each bank's name, and each slot's name, BPM, loop and kick flags, gain
    // to 3 decimals and time to 6 decimals, one line per bank and slot. Two models then compare as
    // text, with float differences below those decimals ignored.
    text << "favorite " << json["favorite"].toString() << "\n";

    for (int b = 0; b < json["bank"].size(); ++b)
    {
        const auto& bank = json["bank"][b];
        text << "bank " << b << " " << bank["bank_name"].toString() << "\n";

        for (int s = 0; s < bank["slot"].size(); ++s)
        {
            const auto& slot = bank["slot"][s];
            text << "  " << slot["slot_name"].toString() << " bpm " << slot["bpm"].toString() << " gain "
                 << juce::String ((double) slot["gain"], 3) << " loop " << slot["is_loop"].toString()
                 << " kick " << slot["is_dubkick_mode"].toString() << " time " << juce::String ((double) slot["time_length"], 6) << "\n";
        }
    }

    return text;
}
} // namespace

TEST (DeviceCommands, ExportWritesTheDeviceLayoutAndImportReadsItBack)
{
    test::ScopedTempDir drive, otherDataDir;
    const auto deviceFolder = drive / "Orvelle/ZENTO-8";
    deviceFolder.createDirectory();
    deviceFolder.getChildFile (".hidden").replaceWithText ("drive's own");
    // A stale sample and a hidden file are placed in the device folder first; export must delete
    // the first and keep the second.
    deviceFolder.getChildFile ("05/old.wav").create();

    juce::String exported;

    {
        StoredDataSet a;
        a.fill (0, 0, "Kick", 9600);
        // Bank 0 gets two samples and bank 6 one, so export reports three samples and writes them
        // into folders 01 and 07.
        a.fill (0, 2, "Loop", 96000);
        a.fill (6, 3, "Pad", 4800);
        a.bank (0).setBankName ("Drums");
        a.slot (0, 0).setSlotName ("Big kick");
        a.slot (0, 0).setDubkickMode (true);
        a.slot (0, 0).setGainDb (-4.5f);
        a.slot (0, 2).setLoop (true);
        a.slot (0, 2).setBpmX100 (12000);
        // Loop keeps frames 9600 to 57600 of its 96000, which is 48000 frames or 0.5 s at 96 kHz.
        a.slot (0, 2).setSampleRange ({ 9600, 57600 });
        a.dataSet->getModel()->setFavoriteIndex (6);
        a.store();

        const auto run = test::runTool (a.scratch.get(), a.args ("export", drive.get()));
        ASSERT_EQ (run.status, 0) << run.err;
        EXPECT_TRUE (run.out.contains ("exported 3 samples")) << run.out;

        // The trimmed slot holds exactly its frames behind a 44-byte header.
        const auto loop = deviceFolder.getChildFile ("01/Loop.wav");
        // Each frame of 24-bit stereo is 6 bytes, so the exported file is 44 + 288000 bytes.
        EXPECT_EQ (loop.getSize(), 44 + 48000 * 6);
        juce::MemoryBlock source;
        a.slot (0, 2).getActualAudioFilePath().loadFileAsData (source);
        // Takes the source's data chunk as the end of the file. Its frames start 96000 × 6 bytes
        // before the end, the trim skips a further 9600 × 6 bytes, and 48000 × 6 bytes remain to
        // match.
        const auto sourceFrames = juce::MemoryBlock (static_cast<const char*> (source.getData()) + source.getSize() - 96000 * 6 + 9600 * 6, 48000 * 6);
        EXPECT_EQ (framesOfPlainWav (loop), sourceFrames);

        // The untrimmed Pad sample is copied byte for byte into folder 07.
        EXPECT_EQ (juce::MD5 (deviceFolder.getChildFile ("07/Pad.wav")).toHexString(), juce::MD5 (a.slot (6, 3).getActualAudioFilePath()).toHexString());
        // The model is described here because the data set in a is destroyed when this block
        // closes.
        exported = describeBanks (a.dataSet->getModel()->saveToJson());
    }

    // Export leaves files whose names start with a dot alone but removes samples it did not write.
    EXPECT_EQ (deviceFolder.getChildFile (".hidden").loadFileAsString(), "drive's own");
    EXPECT_FALSE (deviceFolder.getChildFile ("05/old.wav").exists());

    const auto settings = juce::JSON::parse (deviceFolder.getChildFile ("ZENTO-8SETTINGS.json"));
    ASSERT_TRUE (settings.isObject());
    EXPECT_EQ (settings["bank"][0]["slot"][2]["file_name"].toString(), "Loop.wav");
    // The trim is already applied to the file on the drive, so the slot's settings carry neither a
    // start sample nor the original file name.
    EXPECT_FALSE (settings["bank"][0]["slot"][2].hasProperty ("start_sample"));
    EXPECT_FALSE (settings["bank"][0]["slot"][2].hasProperty ("original_file_name"));

    // Imports into an empty data folder, whose new model must describe the same banks as the
    // exported one.
    const auto run = test::runTool (otherDataDir.get(), { "--data-dir", otherDataDir.get().getFullPathName(), "import", drive.get().getFullPathName() });
    ASSERT_EQ (run.status, 0) << run.err;
    EXPECT_TRUE (run.out.contains ("imported 3 samples")) << run.out;

    const auto imported = juce::JSON::parse (otherDataDir.get().getChildFile ("model/model.json"));
    EXPECT_EQ (describeBanks (imported), exported);
    // The imported slot runs from 0 to 48000 because its file already holds only the trimmed
    // frames.
    EXPECT_EQ ((int) imported["bank"][0]["slot"][2]["start_sample"], 0);
    EXPECT_EQ ((int) imported["bank"][0]["slot"][2]["end_sample"], 48000);
    EXPECT_EQ (imported["bank"][6]["slot"][3]["display_file_name"].toString(), "Pad.wav");
    EXPECT_TRUE (otherDataDir.get().getChildFile ("model/samples/Loop.wav").existsAsFile());
}

TEST (DeviceCommands, ExportRefusesABankLongerThan16Seconds)
{
    test::ScopedTempDir drive;
    StoredDataSet a;
    // 17 × 8000 frames at 8000 Hz is 17 s in bank 3, one second over the limit.
    a.fill (3, 0, "Long", 17 * 8000, 8000.0);
    a.store();

    const auto run = test::runTool (a.scratch.get(), a.args ("export", drive.get()));
    EXPECT_EQ (run.status, 1);
    EXPECT_TRUE (run.err.contains ("exceeds 16 seconds")) << run.err;
    EXPECT_TRUE (run.err.contains ("Export failed.")) << run.err;
    // The refusal comes before anything is written, so not even the top folder of the device
    // layout appears on the drive.
    EXPECT_FALSE ((drive / "Orvelle").exists());
}

TEST (DeviceCommands, AFailedImportChangesNothing)
{
    test::ScopedTempDir drive;
    StoredDataSet a;
    a.fill (0, 0, "Kick", 4800);
    a.fill (0, 1, "Snare", 4800);
    a.store();
    ASSERT_EQ (test::runTool (a.scratch.get(), a.args ("export", drive.get())).status, 0);

    (drive / "Orvelle/ZENTO-8/01/Snare.wav").deleteFile();
    // After the export, the drive loses Snare and the data set is changed and saved again, so any
    // part of a failed import would show as a difference in model.json.
    a.slot (0, 0).deleteContent();
    a.bank (0).setBankName ("changed since");
    a.store();
    const auto before = a.project.get().getChildFile ("model/model.json").loadFileAsString();

    const auto run = test::runTool (a.scratch.get(), a.args ("import", drive.get()));
    EXPECT_EQ (run.status, 1);
    EXPECT_TRUE (run.err.contains ("The required file is missing.")) << run.err;
    EXPECT_TRUE (run.err.contains ("Import failed.")) << run.err;
    EXPECT_EQ (a.project.get().getChildFile ("model/model.json").loadFileAsString(), before);
    // A single file remains in the samples folder, so no sample from the failed import was copied
    // in.
    EXPECT_EQ (a.project.get().getChildFile ("model/samples").findChildFiles (juce::File::findFiles, false).size(), 1);
    // No tmp folder is left behind in the project.
    EXPECT_TRUE (a.project.get().findChildFiles (juce::File::findDirectories, false, "tmp*").isEmpty());

    // A drive path that does not exist is refused with its own message.
    const auto missing = test::runTool (a.scratch.get(), a.args ("import", a.scratch / "nowhere"));
    EXPECT_EQ (missing.status, 1);
    EXPECT_TRUE (missing.err.contains ("no such folder")) << missing.err;

    // A mistyped data folder must not wipe the drive.
    const auto noData = test::runTool (a.scratch.get(), { "--data-dir", (a.scratch / "typo").getFullPathName(), "export", drive.get().getFullPathName() });
    EXPECT_EQ (noData.status, 1);
    EXPECT_TRUE (noData.err.contains ("there is no data set")) << noData.err;
    // The check for a data set comes before the drive is touched, so Kick.wav from the earlier
    // export is still there.
    EXPECT_TRUE ((drive / "Orvelle/ZENTO-8/01/Kick.wav").existsAsFile());
}

TEST (DeviceCommands, ExportReadsBackUnlessSwitchedOff)
{
    test::ScopedTempDir drive;
    StoredDataSet a;
    a.fill (0, 0, "Kick", 4800);
    a.store();
    const auto project = a.project.get().getFullPathName();

    // An export changes nothing in the data set: its files are not even written again.
    const auto identity = [&] (const char* path)
    {
        struct stat info
        {
        };

        EXPECT_EQ (::stat (a.project.get().getChildFile (path).getFullPathName().toRawUTF8(), &info), 0) << path;
        // Inode and modification time to the nanosecond identify one version of a file: replacing
        // the file changes the inode, and rewriting it in place changes the time.
        return std::make_tuple (info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    };
    // The tuples are taken before both exports, so a rewrite by either export would change them.
    const auto model = identity ("model/model.json"), collection = identity ("bankcollection/bankcollection.json");

    // The switch does not stop the export itself; the sample still reaches the drive.
    const auto unverified = test::runTool (a.scratch.get(), { "--data-dir", project, "export", "--no-verify", drive.get().getFullPathName() });
    ASSERT_EQ (unverified.status, 0) << unverified.err;
    EXPECT_TRUE ((drive / "Orvelle/ZENTO-8/01/Kick.wav").existsAsFile());

    ASSERT_EQ (test::runTool (a.scratch.get(), a.args ("export", drive.get())).status, 0);
    EXPECT_EQ (identity ("model/model.json"), model);
    EXPECT_EQ (identity ("bankcollection/bankcollection.json"), collection);

    // Import reads the drive anyway: the switch is not one of its own.
    const auto import = test::runTool (a.scratch.get(), { "--data-dir", project, "import", "--no-verify", drive.get().getFullPathName() });
    // Status 2 is the tool's usage error, here for a switch import does not accept.
    EXPECT_EQ (import.status, 2);
    EXPECT_TRUE (import.err.contains ("usage")) << import.err;
}

TEST (DeviceCommands, DrivesListsOneVolumePerLine)
{
    test::ScopedTempDir root;
    // Builds a fake sysfs under root: block device sdb with partition sdb1, flagged removable,
    // with a model name. sys/dev/block/8:17 is a symbolic link to sdb1, and 8:17 is the device
    // number that mountinfo gives for the stick.
    const auto disk = root / "sys/devices/pci0000:00/usb1/1-1/host6/block/sdb";
    disk.getChildFile ("sdb1").createDirectory();
    disk.getChildFile ("device").createDirectory();
    disk.getChildFile ("sdb1/partition").replaceWithText ("1\n");
    disk.getChildFile ("removable").replaceWithText ("1\n");
    disk.getChildFile ("device/model").replaceWithText ("Cruzer Blade\n");
    (root / "sys/dev/block").createDirectory();
    disk.getChildFile ("sdb1").createSymbolicLink (root / "sys/dev/block/8:17", true);
    (root / "proc/self").createDirectory();
    (root / "proc/self/mountinfo").replaceWithText ("20 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
                                                    "21 1 8:17 / /media/u/STICK rw,nosuid - vfat /dev/sdb1 rw\n");

    // mountinfo lists the root file system on 259:2, which has no entry in the fake tree, and the
    // stick on 8:17; only the stick is printed.
    const auto run = test::runTool (root.get(), { "drives", "--system-root", root.get().getFullPathName() });
    EXPECT_EQ (run.status, 0) << run.err;
    // The fields are separated by tabs: the last folder of the mount point as the name, the mount
    // path, the file system, the model with its newline removed, and the word removable.
    EXPECT_EQ (run.out, "STICK\t/media/u/STICK\tvfat\tCruzer Blade\tremovable\n");

    const auto json = test::runTool (root.get(), { "drives", "--json", "--system-root", root.get().getFullPathName() });
    ASSERT_EQ (json.status, 0) << json.err;
    // The JSON form carries the same facts under named keys in a drives array.
    const auto drives = juce::JSON::parse (json.out)["drives"];
    ASSERT_EQ (drives.size(), 1) << json.out;
    EXPECT_EQ (drives[0]["name"].toString(), "STICK");
    EXPECT_EQ (drives[0]["path"].toString(), "/media/u/STICK");
    EXPECT_EQ (drives[0]["fileSystem"].toString(), "vfat");
    EXPECT_EQ (drives[0]["media"].toString(), "Cruzer Blade");
    EXPECT_TRUE ((bool) drives[0]["removable"]);
}
