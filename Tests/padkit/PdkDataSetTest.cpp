/*
 * Checks the data set as a whole: the project folder's model and bank collection, backup to a
 * project package zip holding both folders, and restore from such a zip. Restores are driven with
 * genuine, empty, malformed and hostile packages. Each result is judged by storedTree, which
 * hashes every stored file before and after, so any change on disk shows. fillDataSet builds a
 * known state: a named bank with a loop slot, a repeated sample name and two collection banks.
 * flushSaves writes pending autosaves so disk matches memory before a package is made or compared.
 */
#include "DataSetTestHelpers.h"
#include "common/JsonFile.h"
#include "padkit/dataset/PdkBankCollectionImpl.h"
#include "padkit/dataset/PdkDataSetImpl.h"
#include "padkit/dataset/PdkModelImpl.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace padkit::dataset;

namespace
{
// One zip entry: its stored name and its text content.
struct Entry
{
    juce::String name;
    juce::String content;
};

// Writes the entries at compression level 9; the old file is deleted first because
// FileOutputStream would otherwise write at the end of an existing file.
void writeZip (const juce::File& zipFile, const std::vector<Entry>& entries)
{
    juce::ZipFile::Builder builder;

    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (e.content.toRawUTF8(), e.content.getNumBytesAsUTF8(), true),
                          9,
                          e.name,
                          juce::Time::getCurrentTime());

    zipFile.deleteFile();
    juce::FileOutputStream out (zipFile);
    builder.writeToStream (out, nullptr);
}

// Minimal valid JSON for an empty model and an empty collection, for packages that must pass the
// format checks.
const juce::String emptyModel = R"({"favorite": 0, "bank": []})";
const juce::String emptyCollection = R"({"bankcollection": []})";

struct DataSetTest : ::testing::Test
{
    test::ScopedProjectDir project;
    test::ScopedTempDir scratch;
    std::unique_ptr<PdkDataSet> dataSet = PdkDataSet::createInstance();

    PdkModel& model() { return *dataSet->getModel(); }
    PdkBankCollection& collection() { return *dataSet->getBankCollection(); }
    PdkSlot& slot (int bank, int index) { return *model().getBankList().getUnchecked (bank)->getSlotList().getUnchecked (index); }

    // Pumping first delivers pending change messages so both records know they are dirty; both are
    // then saved without waiting for their timers.
    void flushSaves()
    {
        test::pumpFor (20);
        model().saveIfNeeded();
        collection().saveIfNeeded();
    }

    /** Model and collection folders as stored, hashed file by file. */
    juce::StringPairArray storedTree()
    {
        juce::StringPairArray tree;

        // Keys get their folder as prefix, so the samples files of model and collection don't
        // collide.
        for (auto folder : { "model", "bankcollection" })
        {
            const auto files = test::describeTree (project.get().getChildFile (folder));

            for (const auto& key : files.getAllKeys())
                tree.set (folder + juce::String ("/") + key, files[key]);
        }

        return tree;
    }

    void fillDataSet()
    {
        ASSERT_TRUE (test::fillSlot (slot (0, 0), scratch.get(), "Kick", 4800, 1));
        ASSERT_TRUE (test::fillSlot (slot (0, 3), scratch.get(), "Loop", 9600, 2));
        ASSERT_TRUE (test::fillSlot (slot (14, 1), scratch.get(), "Kick", 960, 3)); // stored as Kick(2).wav
        slot (0, 3).setLoop (true);
        slot (0, 3).setBpmX100 (12345);
        // Bank 0 gets a name and a looped slot with a tempo, and bank 14 becomes the favourite;
        // both banks are then copied into the collection with their three WAVs.
        model().getBankList().getUnchecked (0)->setBankName ("Drums");
        model().setFavoriteIndex (14);
        ASSERT_NE (collection().add (model().getBankList().getUnchecked (0)), nullptr);
        ASSERT_NE (collection().add (model().getBankList().getUnchecked (14)), nullptr);
        flushSaves();
    }

    // Leftover work folders named tmp or tmp(2) in the project folder show that a call left its
    // work behind.
    bool hasWorkFolders() const
    {
        return project.get().getChildFile ("tmp").exists() || project.get().getChildFile ("tmp(2)").exists();
    }
};
} // namespace

TEST_F (DataSetTest, LoadsFromTheProjectFolderAndReportsStoredSize)
{
    EXPECT_TRUE (project.get().getChildFile ("model").isDirectory());
    EXPECT_TRUE (project.get().getChildFile ("bankcollection").isDirectory());
    EXPECT_EQ (PdkDataSetImpl::getModelJsonPath(), project.get().getChildFile ("model/model.json"));
    EXPECT_EQ (PdkDataSetImpl::getBankCollectionJsonPath(), project.get().getChildFile ("bankcollection/bankcollection.json"));
    // A fresh data set has a clipboard, and it is empty.
    EXPECT_NE (dataSet->getClipboard(), nullptr);
    EXPECT_TRUE (dataSet->getClipboard()->isEmpty());

    fillDataSet();
    // The static probe reads the stored collection file, which holds the two banks once
    // fillDataSet has flushed its saves.
    EXPECT_EQ (PdkDataSet::staticDetectStoredBankCollectionSize(), 2);
}

TEST_F (DataSetTest, BackupAndRestoreRoundTripBitForBit)
{
    fillDataSet();
    const auto before = storedTree();
    ASSERT_EQ (before.size(), 2 + 3 + 3); // two JSON files, three WAVs in each samples folder

    const auto package = scratch / "backup.zip";
    test::CountingProgress progress;
    ASSERT_TRUE (dataSet->saveToProjectPackage (package, progress).wasOk());
    // Progress reaches exactly 1.0 at the end of a successful backup.
    EXPECT_EQ (progress.lastProgress, 1.0);
    // No work folder is left beside the package.
    EXPECT_FALSE ((scratch / "tmp").exists());

    juce::ZipFile zip (package);
    juce::StringArray names;

    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);

    // Entries come in a fixed order: each folder's JSON first, then its WAVs.
    EXPECT_EQ (names.joinIntoString (","),
               "model/model.json,model/samples/Kick.wav,model/samples/Loop.wav,model/samples/Kick(2).wav,"
               "bankcollection/bankcollection.json,bankcollection/samples/Kick.wav,bankcollection/samples/Loop.wav,"
               "bankcollection/samples/Kick(2).wav");

    // Change everything, then restore.
    auto* modelBefore = &model();
    auto* firstBank = model().getBankList().getUnchecked (0);
    model().deleteContent();
    collection().deleteContent();
    // A sample absent from the package, to show that the restore removes it.
    ASSERT_TRUE (test::fillSlot (slot (5, 0), scratch.get(), "Other", 100, 9));
    flushSaves();

    ASSERT_TRUE (dataSet->restoreFromProjectPackage (package, progress).wasOk());
    EXPECT_FALSE (hasWorkFolders());
    // The files on disk match as soon as the restore returns, while the objects are updated later.
    EXPECT_EQ (storedTree(), before);

    // The records are reloaded in place on the message thread.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return model().getFavoriteIndex() == 14; }));
    EXPECT_EQ (&model(), modelBefore);
    EXPECT_EQ (model().getBankList().getUnchecked (0), firstBank);
    EXPECT_EQ (firstBank->getBankName(), "Drums");
    EXPECT_EQ (slot (0, 3).getBpmX100(), 12345);
    EXPECT_TRUE (slot (0, 3).isLoop());
    EXPECT_EQ (slot (14, 1).getActualAudioFilePath().getFileName(), "Kick(2).wav");
    // Slot 5, filled only after the backup, is empty again.
    EXPECT_EQ (slot (5, 0).getActualAudioFilePath(), juce::File());
    EXPECT_EQ (collection().size(), 2);

    // The saves that follow the reload leave the restored files as they are.
    flushSaves();
    EXPECT_EQ (storedTree(), before);
}

TEST_F (DataSetTest, FreshPackageHoldsTheTwoJsonFilesAndRestoringItEmptiesTheDataSet)
{
    const auto package = scratch / "fresh.zip";
    // Progress may be nullptr.
    ASSERT_TRUE (dataSet->saveToProjectPackage (package, nullptr).wasOk());
    // A data set without samples packs only its two JSON files.
    EXPECT_EQ (juce::ZipFile (package).getNumEntries(), 2);

    fillDataSet();
    const auto modelWav = slot (0, 0).getActualAudioFilePath();
    ASSERT_TRUE (dataSet->restoreFromProjectPackage (package, nullptr).wasOk());
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return collection().size() == 0; }));

    // Restoring the empty package deletes the model's WAV and empties the collection's samples
    // folder.
    EXPECT_FALSE (modelWav.exists());
    EXPECT_EQ (slot (0, 0).getActualAudioFilePath(), juce::File());
    EXPECT_EQ (model().getBankList().getUnchecked (0)->getBankName(), "");
    EXPECT_EQ (project.get().getChildFile ("bankcollection/samples").getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (DataSetTest, BackupFailuresLeaveThePreviousPackage)
{
    fillDataSet();
    const auto package = scratch / "backup.zip";
    package.replaceWithText ("previous package");

    // Cancelled in the middle of writing the zip.
    test::CountingProgress cancelling (1);
    EXPECT_EQ (dataSet->saveToProjectPackage (package, cancelling).getErrorMessage(), ErrorCancelled);
    // More than one poll means the backup was under way when it was cancelled.
    EXPECT_GT (cancelling.polls, 1);
    EXPECT_EQ (package.loadFileAsString(), "previous package");
    // No temporary file is left in the package's folder.
    EXPECT_EQ (scratch.get().getNumberOfChildFiles (juce::File::findFiles, "tmp*"), 0);

    // A folder that cannot be written.
    EXPECT_EQ (dataSet->saveToProjectPackage (scratch / "no/such/folder/b.zip", nullptr).getErrorMessage(), ErrorCopy);

    // A WAV that vanished.
    slot (0, 3).getActualAudioFilePath().deleteFile();
    // A sample the model names but that is gone gives ErrorNotFound, and the previous package
    // stays.
    EXPECT_EQ (dataSet->saveToProjectPackage (package, nullptr).getErrorMessage(), ErrorNotFound);
    EXPECT_EQ (package.loadFileAsString(), "previous package");
}

TEST_F (DataSetTest, HostilePackagesChangeNothing)
{
    fillDataSet();
    const auto before = storedTree();
    // A path beside the project folder that an escaping entry would reach; it is deleted first so
    // the exists checks mean something.
    const auto outside = project.get().getParentDirectory().getChildFile ("zento8-escaped");
    outside.deleteFile();
    // An absolute name as short as this passes the name checks wherever the
    // temporary folder lies (TMPDIR), so it is the extraction's own guard that
    // must refuse it.
    const juce::File rootOutside ("/zento8-escaped-" + juce::Uuid().toString());

    // linkSource is a symbolic link in scratch pointing at a text file, to be packed under a
    // folder name.
    const auto linkSource = scratch / "link";
    (scratch / "target.txt").replaceWithText ("outside");
    (scratch / "target.txt").createSymbolicLink (linkSource, true);

    // what describes the case, make builds the package at the given path, and expected is the
    // error the restore must return.
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        juce::String expected;
    };

    // A genuine package of this data set, its entries changed on the way.
    const auto rebuilt = [&] (const juce::File& f, std::function<bool (const juce::String& name, juce::MemoryBlock& content)> change)
    {
        const auto genuine = scratch / "genuine.zip";
        ASSERT_TRUE (dataSet->saveToProjectPackage (genuine, nullptr).wasOk());
        juce::ZipFile zip (genuine);
        juce::ZipFile::Builder builder;

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
            juce::MemoryBlock bytes;
            in->readIntoMemoryBlock (bytes);

            if (change (zip.getEntry (i)->filename, bytes))
                builder.addEntry (new juce::MemoryInputStream (bytes, true), 9, zip.getEntry (i)->filename, juce::Time::getCurrentTime());
        }

        f.deleteFile();
        juce::FileOutputStream out (f);
        builder.writeToStream (out, nullptr);
    };

    // Puts the two valid JSON files first, so the package passes the format checks and the extra
    // entry reaches extraction.
    const auto bothJson = [] (std::vector<Entry> extra)
    {
        extra.insert (extra.begin(), { { "model/model.json", emptyModel }, { "bankcollection/bankcollection.json", emptyCollection } });
        return extra;
    };

    // Incomplete or unreadable packages give ErrorInvalidFormat: a missing JSON, no zip at all, a
    // truncated file, missing or non-WAV samples, a miscounted end record, a FIFO. Entries that
    // leave the work folder, a file where a folder must be, a link, and altered or cut entry data
    // give ErrorCopy.
    const Case cases[] = {
        { "no collection json", [&] (auto& f)
          { writeZip (f, { { "model/model.json", emptyModel } }); },
          ErrorInvalidFormat },
        { "foreign zip", [&] (auto& f)
          { writeZip (f, { { "readme.txt", "hi" } }); },
          ErrorInvalidFormat },
        { "empty zip", [&] (auto& f)
          { writeZip (f, {}); },
          ErrorInvalidFormat },
        { "not a zip", [&] (auto& f)
          { f.replaceWithText ("PK\x03\x04 this is not really a zip"); },
          ErrorInvalidFormat },
        { "missing file", [&] (auto& f)
          { f.deleteFile(); },
          ErrorInvalidFormat },
        { "dot-dot", [&] (auto& f)
          { writeZip (f, bothJson ({ { "../../zento8-escaped", "x" } })); },
          ErrorCopy },
        { "backslash dot-dot", [&] (auto& f)
          { writeZip (f, bothJson ({ { "..\\..\\zento8-escaped", "x" } })); },
          ErrorCopy },
        { "absolute", [&] (auto& f)
          { writeZip (f, bothJson ({ { rootOutside.getFullPathName(), "x" } })); },
          ErrorCopy },
        { "model is a file", [&] (auto& f)
          { writeZip (f, { { "model", "x" }, { "bankcollection/bankcollection.json", emptyCollection }, { "model/model.json", emptyModel } }); },
          ErrorCopy },
        { "symbolic link", [&] (auto& f)
          {
              juce::ZipFile::Builder builder;
              builder.addEntry (new juce::MemoryInputStream (emptyModel.toRawUTF8(), emptyModel.getNumBytesAsUTF8(), true), 9, "model/model.json", juce::Time::getCurrentTime());
              builder.addEntry (new juce::MemoryInputStream (emptyCollection.toRawUTF8(), emptyCollection.getNumBytesAsUTF8(), true), 9, "bankcollection/bankcollection.json", juce::Time::getCurrentTime());
              // The link is added under the name model/samples, where a folder is expected.
              builder.addFile (linkSource, 9, "model/samples");
              f.deleteFile();
              juce::FileOutputStream out (f);
              builder.writeToStream (out, nullptr);
          },
          ErrorCopy },
        { "truncated", [&] (auto& f)
          {
              ASSERT_TRUE (dataSet->saveToProjectPackage (f, nullptr).wasOk());
              juce::FileOutputStream out (f);
              // FileOutputStream opens at the end of the existing file, so the position is moved
              // to half the size before truncating.
              out.setPosition (f.getSize() / 2);
              out.truncate();
          },
          ErrorInvalidFormat },
        { "flipped bit in stored data", [&] (auto& f)
          {
              // Stored at level 0, so the repeated text appears verbatim in the zip bytes and one
              // byte of it can be altered in place.
              const juce::String payload = juce::String::repeatedString ("sample", 100);
              juce::ZipFile::Builder builder;
              for (const auto& e : bothJson ({ { "model/samples/a.wav", payload } }))
                  builder.addEntry (new juce::MemoryInputStream (e.content.toRawUTF8(), e.content.getNumBytesAsUTF8(), true),
                                    0,
                                    e.name,
                                    juce::Time::getCurrentTime());
              juce::MemoryOutputStream out;
              builder.writeToStream (out, nullptr);
              auto data = out.getMemoryBlock();
              const auto* begin = static_cast<const char*> (data.getData());
              const std::string needle ("samplesample");
              const auto* found = std::search (begin, begin + data.getSize(), needle.begin(), needle.end());
              ASSERT_NE (found, begin + data.getSize());
              // Flipping the lowest bit of one stored byte makes the data differ from the CRC-32
              // recorded for the entry.
              data[(size_t) (found - begin) + 3] ^= 1;
              f.replaceWithData (data.getData(), data.getSize());
          },
          ErrorCopy },
        { "damaged entry", [&] (auto& f)
          {
              ASSERT_TRUE (dataSet->saveToProjectPackage (f, nullptr).wasOk());
              // Cut the compressed data of the entries short, keeping the directory.
              juce::MemoryBlock data;
              f.loadFileAsData (data);
              // With no zip comment, the end record fills the last 22 bytes, and the four bytes
              // starting 6 before the end give the offset of the central directory.
              const auto directory = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data.getData()) + data.getSize() - 6);
              // Bytes from offset 200 up to 64 before the directory are zeroed, leaving the start
              // of the file and the directory intact.
              for (size_t i = 200; i < directory - 64; ++i)
                  data[i] = 0;
              f.replaceWithData (data.getData(), data.getSize());
          },
          ErrorCopy },
        { "samples left out", [&] (auto& f)
          { rebuilt (f, [] (const juce::String& name, juce::MemoryBlock&)
                     { return ! name.endsWith (".wav"); }); },
          ErrorInvalidFormat },
        { "one collection sample left out", [&] (auto& f)
          { rebuilt (f, [] (const juce::String& name, juce::MemoryBlock&)
                     { return name != "bankcollection/samples/Kick(2).wav"; }); },
          ErrorInvalidFormat },
        { "a sample that is no WAV", [&] (auto& f)
          { rebuilt (f, [] (const juce::String& name, juce::MemoryBlock& content)
                     {
                         if (name.endsWith (".wav"))
                             content.replaceAll ("not a WAV", 9);
                         return true; }); },
          ErrorInvalidFormat },
        { "end record under-counts the entries", [&] (auto& f)
          {
              ASSERT_TRUE (dataSet->saveToProjectPackage (f, nullptr).wasOk());
              juce::MemoryBlock data;
              f.loadFileAsData (data);
              auto* end = static_cast<unsigned char*> (data.getData()) + data.getSize() - 22;
              // Confirms that the end record sits at the last 22 bytes before its two-byte counts
              // at offsets 8 and 10 are edited.
              ASSERT_EQ (juce::ByteOrder::littleEndianInt (end), 0x06054b50u);
              end[8] = (unsigned char) (end[8] - 1);   // entries on this disk
              end[10] = (unsigned char) (end[10] - 1); // entries in all
              f.replaceWithData (data.getData(), data.getSize());
          },
          ErrorInvalidFormat },
        { "a FIFO", [&] (auto& f)
          {
              f.deleteFile();
              // A FIFO at the package path is not a regular file and must be refused as a format
              // error.
              ASSERT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0644), 0);
          },
          ErrorInvalidFormat },
    };

    // Each case reuses one package path, and the restore must fail with the expected error. After
    // the pump, the stored files and the first bank's name must be unchanged, nothing may exist
    // outside, and no work folder may remain.
    for (const auto& c : cases)
    {
        const auto package = scratch / "hostile.zip";
        c.make (package);

        test::CountingProgress progress;
        EXPECT_EQ (dataSet->restoreFromProjectPackage (package, progress).getErrorMessage(), c.expected) << c.what;
        // The pump lets any reload the failed restore might have posted run before the checks.
        test::pumpFor (20);

        EXPECT_EQ (storedTree(), before) << c.what;
        EXPECT_FALSE (outside.exists()) << c.what;
        EXPECT_FALSE (rootOutside.exists()) << c.what;
        EXPECT_FALSE (hasWorkFolders()) << c.what;
        EXPECT_EQ (model().getBankList().getUnchecked (0)->getBankName(), "Drums") << c.what;
    }

    outside.deleteFile();
    rootOutside.deleteFile();
}

TEST_F (DataSetTest, BackslashNamesAreRecognised)
{
    // Both entry names use backslashes as separators, and this model JSON has no bank array.
    writeZip (scratch / "win.zip", { { "model\\model.json", R"({"favorite": 3})" }, { "bankcollection\\bankcollection.json", emptyCollection } });

    ASSERT_TRUE (dataSet->restoreFromProjectPackage (scratch / "win.zip", nullptr).wasOk());
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return model().getFavoriteIndex() == 3; }));
    // The model file is extracted under a real model folder, not under a name with a backslash.
    EXPECT_TRUE (project.get().getChildFile ("model/model.json").existsAsFile());
}

TEST_F (DataSetTest, CancelledRestoreChangesNothing)
{
    fillDataSet();
    const auto package = scratch / "backup.zip";
    ASSERT_TRUE (dataSet->saveToProjectPackage (package, nullptr).wasOk());
    // The model is cleared and saved after the package was made, so the stored state differs from
    // the package.
    model().deleteContent();
    flushSaves();
    const auto before = storedTree();

    // The restore is cancelled by this progress object while it is under way, and the state on
    // disk must stay as it was.
    test::CountingProgress cancelling (3);
    EXPECT_EQ (dataSet->restoreFromProjectPackage (package, cancelling).getErrorMessage(), ErrorCancelled);
    test::pumpFor (20);
    EXPECT_EQ (storedTree(), before);
    EXPECT_FALSE (hasWorkFolders());
}

TEST_F (DataSetTest, PendingAutosaveCannotOverwriteARestoredDataSet)
{
    fillDataSet();
    const auto package = scratch / "backup.zip";
    ASSERT_TRUE (dataSet->saveToProjectPackage (package, nullptr).wasOk());
    const auto restoredTree = storedTree();

    // An edit whose autosave is still pending when the restore swaps the folders.
    model().deleteContent();
    collection().deleteContent();
    flushSaves();
    // The rename and the added bank are delivered as change messages but not yet written when the
    // restore runs.
    model().getBankList().getUnchecked (0)->setBankName ("pending");
    collection().add (model().getBankList().getUnchecked (1));
    test::pumpFor (20);

    ASSERT_TRUE (dataSet->restoreFromProjectPackage (package, nullptr).wasOk());

    // The timers fire before the posted reload runs.
    dynamic_cast<PdkModelImpl&> (model()).timerCallback();
    dynamic_cast<PdkBankCollectionImpl&> (collection()).timerCallback();
    // The timers write the old in-memory state, yet the restored files stay as they are.
    EXPECT_EQ (storedTree(), restoredTree);

    // Once the posted reload has run, the saves that follow also leave the restored files alone.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return model().getBankList().getUnchecked (0)->getBankName() == "Drums"; }));
    flushSaves();
    EXPECT_EQ (storedTree(), restoredTree);
}

TEST_F (DataSetTest, FailedRestoreKeepsEditsMadeJustBefore)
{
    // The rename is delivered but not yet saved when the restore is attempted.
    model().getBankList().getUnchecked (2)->setBankName ("recent");
    test::pumpFor (20);

    writeZip (scratch / "bad.zip", { { "model/model.json", emptyModel } });
    // A package without the collection JSON fails the restore.
    EXPECT_TRUE (dataSet->restoreFromProjectPackage (scratch / "bad.zip", nullptr).failed());
    test::pumpFor (50);

    EXPECT_EQ (model().getBankList().getUnchecked (2)->getBankName(), "recent");
    // After the failure, the edit is kept in memory and is also written to the model file.
    EXPECT_EQ (common::JsonFile::read (PdkDataSetImpl::getModelJsonPath())["bank"][2]["bank_name"], juce::var ("recent"));
}
