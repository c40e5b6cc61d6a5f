#include "DataSetTestHelpers.h"
#include "common/CheckedFileWriter.h"
#include "common/JsonFile.h"
#include "common/ProjectLock.h"
#include "padkit/dataset/FolderSwap.h"
#include "padkit/dataset/PdkDataSetImpl.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

using namespace padkit::dataset;

namespace
{
using Fault = common::CheckedFileWriter::ScopedFault;

/** A project folder with a filled, saved device set and collection. */
struct DataSafety : ::testing::Test
{
    test::ScopedProjectDir project;
    test::ScopedTempDir scratch;
    std::unique_ptr<PdkDataSet> dataSet = PdkDataSet::createInstance();

    PdkModel& model() { return *dataSet->getModel(); }
    PdkBankCollection& collection() { return *dataSet->getBankCollection(); }
    PdkSlot& slot (int bank, int index) { return *model().getBankList().getUnchecked (bank)->getSlotList().getUnchecked (index); }
    juce::File modelJson() const { return project.get().getChildFile ("model/model.json"); }
    juce::File modelSamples() const { return project.get().getChildFile ("model/samples"); }

    void SetUp() override
    {
        ASSERT_TRUE (test::fillSlot (slot (0, 0), scratch.get(), "Kick", 4800, 1));
        ASSERT_TRUE (test::fillSlot (slot (3, 2), scratch.get(), "Loop", 9600, 2));
        ASSERT_NE (collection().add (model().getBankList().getUnchecked (0)), nullptr);
        ASSERT_TRUE (save().wasOk());
    }

    juce::StringArray sampleNames (const juce::File& folder) const
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }

    void reopen() { dataSet = PdkDataSet::createInstance(); }

    /** Lets the records hear of every change made so far, then saves. */
    juce::Result save()
    {
        bool delivered = false;
        juce::MessageManager::callAsync ([&delivered]
                                         { delivered = true; });
        test::pumpUntil ([&delivered]
                         { return delivered; });
        return dataSet->saveAll();
    }
};
} // namespace

// A failed autosave leaves the record dirty and the previous file and samples
// as they were; it is reported, and the next change saves.
TEST_F (DataSafety, FailedAutosaveIsReportedAndRetriedAtTheNextChange)
{
    const auto before = modelJson().loadFileAsString();
    const auto samples = sampleNames (modelSamples());

    juce::StringArray reported;
    dataSet->setSaveFailureCallback ([&reported] (const juce::String& message)
                                     { reported.add (message); });
    slot (0, 0).setGainDb (-6.0f);

    {
        const Fault diskFull (8192);
        EXPECT_TRUE (save().failed());
    }

    ASSERT_EQ (reported.size(), 1);
    EXPECT_TRUE (reported[0].contains ("model.json")) << reported[0];

    EXPECT_TRUE (model().hasUnsavedChanges());
    EXPECT_TRUE (model().getLastSaveResult().failed());
    EXPECT_EQ (modelJson().loadFileAsString(), before);
    EXPECT_EQ (sampleNames (modelSamples()), samples);

    slot (0, 0).setGainDb (-3.0f);
    EXPECT_TRUE (save().wasOk());
    EXPECT_FALSE (model().hasUnsavedChanges());
    EXPECT_EQ ((float) common::JsonFile::read (modelJson())["bank"][0]["slot"][0]["gain"], -3.0f);
}

// The old sample of a replaced or emptied slot stays on disk until the JSON
// that no longer names it is saved; a save that fails deletes nothing.
TEST_F (DataSafety, SamplesAreDeletedOnlyAfterTheJsonThatDropsThemIsSaved)
{
    const auto oldKick = slot (0, 0).getActualAudioFilePath();
    const auto oldLoop = slot (3, 2).getActualAudioFilePath();

    ASSERT_TRUE (test::fillSlot (slot (0, 0), scratch.get(), "Snare", 2400, 5));
    slot (3, 2).deleteContent();

    EXPECT_TRUE (oldKick.existsAsFile());
    EXPECT_TRUE (oldLoop.existsAsFile());

    {
        const Fault diskFull (Fault::Step::sync);
        EXPECT_TRUE (save().failed());
    }

    EXPECT_TRUE (oldKick.existsAsFile());
    EXPECT_TRUE (oldLoop.existsAsFile());
    EXPECT_TRUE (modelJson().loadFileAsString().contains (oldKick.getFileName()));

    ASSERT_TRUE (save().wasOk());
    EXPECT_FALSE (oldKick.existsAsFile());
    EXPECT_FALSE (oldLoop.existsAsFile());
    EXPECT_TRUE (slot (0, 0).getActualAudioFilePath().existsAsFile());
}

namespace
{
struct UnreadableCase
{
    const char* name;
    const char* text;
};

const UnreadableCase unreadableCases[] = {
    { "truncated", R"({"favorite": 0, "bank": [{"bank_name": "Dr)" },
    { "empty", "" },
    { "null", "null" },
    { "array", "[1, 2, 3]" },
    { "NaN", R"({"favorite": NaN})" },
    { "bank not an array", R"({"favorite": 0, "bank": "none"})" },
    { "slot not an object", R"({"favorite": 0, "bank": [{"slot": [7]}]})" },
    { "huge number", R"({"favorite": 0, "bank": [{"slot": [{"bpm": 1e300}]}]})" },
    { "deep nesting", nullptr },
};

class UnreadableModel : public DataSafety,
                        public ::testing::WithParamInterface<UnreadableCase>
{
};
} // namespace

// A model.json that cannot be read is kept aside, the set opens empty, and no
// sample is deleted, not even by the saves that follow.
TEST_P (UnreadableModel, IsKeptAsideAndNoSampleIsDeleted)
{
    const auto text = GetParam().text != nullptr ? juce::String (GetParam().text)
                                                 : juce::String::repeatedString ("[", 100000);
    const auto samples = sampleNames (modelSamples());
    ASSERT_EQ (samples.size(), 2);

    dataSet.reset();
    const common::ProjectLock lock (project.get());
    ASSERT_TRUE (modelJson().replaceWithText (text));
    reopen();

    const auto kept = dataSet->getKeptUnreadableFiles();
    ASSERT_EQ (kept.size(), 1);
    EXPECT_TRUE (kept[0].getFileName().startsWith ("model.json.unreadable-"));
    EXPECT_EQ (kept[0].loadFileAsString(), text);
    EXPECT_EQ (slot (0, 0).getActualAudioFilePath(), juce::File());

    // Edits and saves go on, but nothing is cleaned up while the file is kept.
    model().getBankList().getUnchecked (1)->setBankName ("New");
    EXPECT_TRUE (save().wasOk());
    reopen();
    EXPECT_EQ (sampleNames (modelSamples()), samples);
    EXPECT_EQ (dataSet->getKeptUnreadableFiles().size(), 1);

    // The collection was readable and is untouched.
    EXPECT_EQ (collection().size(), 1);
}

INSTANTIATE_TEST_SUITE_P (Files, UnreadableModel, ::testing::ValuesIn (unreadableCases), [] (const auto& testInfo)
                          { return juce::String (testInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").toStdString(); });

TEST_F (DataSafety, UnreadableCollectionIsKeptAsideToo)
{
    const auto folder = project.get().getChildFile ("bankcollection");
    const auto samples = sampleNames (folder.getChildFile ("samples"));
    dataSet.reset();

    ASSERT_TRUE (folder.getChildFile ("bankcollection.json").replaceWithText ("{\"bankcollection\": [}"));
    reopen();

    EXPECT_EQ (collection().size(), 0);
    EXPECT_EQ (dataSet->getKeptUnreadableFiles().size(), 1);
    EXPECT_TRUE (save().wasOk());
    EXPECT_EQ (sampleNames (folder.getChildFile ("samples")), samples);
    EXPECT_NE (slot (0, 0).getActualAudioFilePath(), juce::File()); // the model loaded normally
}

// Opening under the lock removes what killed runs left: work folders,
// temporary JSON and WAV files, and samples no stored file names. Without
// the lock nothing is touched.
TEST_F (DataSafety, OpeningUnderTheLockTidiesLeftovers)
{
    dataSet.reset();
    const auto root = project.get();
    const juce::StringArray leftovers{ "tmp/model/model.json", "tmp(7)/bankcollection/x.wav", "model/.model_temp1f2e3d.json", "model/samples/.Kick_temp9a8b.wav", "bankcollection/.bankcollection_tempabc.json", "model/samples/Orphan.wav", ".swap-journal_temp12ab.json" };

    for (const auto& path : leftovers)
    {
        root.getChildFile (path).getParentDirectory().createDirectory();
        root.getChildFile (path).replaceWithText ("x");
    }

    root.getChildFile ("model/samples/notes.txt").replaceWithText ("kept");
    root.getChildFile ("tmpfolder").createDirectory();

    reopen();

    for (const auto& path : leftovers)
        EXPECT_TRUE (root.getChildFile (path).exists()) << path;

    dataSet.reset();

    {
        const common::ProjectLock lock (root);
        reopen();
        dataSet.reset();
    }

    for (const auto& path : leftovers)
        EXPECT_FALSE (root.getChildFile (path).exists()) << path;

    EXPECT_FALSE (root.getChildFile ("tmp(7)").exists());
    EXPECT_TRUE (root.getChildFile ("model/samples/notes.txt").exists());
    EXPECT_TRUE (root.getChildFile ("tmpfolder").exists());
    reopen();
    EXPECT_TRUE (slot (0, 0).getActualAudioFilePath().existsAsFile());
    EXPECT_TRUE (slot (3, 2).getActualAudioFilePath().existsAsFile());
}

namespace
{
/** A project with an old and a new set and a journal for swapping them, the
    moves made up to a step as a crash would leave them. */
struct SwapJournal : ::testing::TestWithParam<int>
{
    test::ScopedTempDir dir;
    juce::File root = dir.get();

    const std::vector<std::pair<juce::String, juce::String>> moves{
        { "model", "tmp(2)/model" },
        { "bankcollection", "tmp(2)/bankcollection" },
        { "tmp/model", "model" },
        { "tmp/bankcollection", "bankcollection" },
    };

    void SetUp() override
    {
        for (const auto& [path, text] : std::vector<std::pair<const char*, const char*>>{
                 { "model/model.json", "old model" },
                 { "bankcollection/bankcollection.json", "old collection" },
                 { "tmp/model/model.json", "new model" },
                 { "tmp/bankcollection/bankcollection.json", "new collection" } })
        {
            root.getChildFile (path).getParentDirectory().createDirectory();
            root.getChildFile (path).replaceWithText (text);
        }

        root.getChildFile ("tmp(2)").createDirectory();
    }

    juce::String stored (const char* path) const { return root.getChildFile (path).loadFileAsString(); }
};
} // namespace

// Killed after any number of moves, the next opening finds the old set or the
// new one, whole, and no work folder or journal.
TEST_P (SwapJournal, RecoveryRestoresOneWholeSet)
{
    const auto movesMade = GetParam();

    juce::Array<juce::var> list;

    for (const auto& [from, to] : moves)
        list.add (juce::Array<juce::var>{ from, to });

    auto* object = new juce::DynamicObject();
    object->setProperty ("moves", list);
    object->setProperty ("leftovers", juce::Array<juce::var>{ "tmp(2)", "tmp" });
    ASSERT_TRUE (common::JsonFile::writeAtomically (root.getChildFile (FolderSwap::journalFileName), juce::var (object)).wasOk());

    for (int i = 0; i < movesMade; ++i)
        ASSERT_TRUE (root.getChildFile (moves[(size_t) i].first).moveFileTo (root.getChildFile (moves[(size_t) i].second)));

    ASSERT_TRUE (FolderSwap::recover (root));
    ASSERT_TRUE (FolderSwap::recover (root)); // and again: nothing left to do

    const auto expectNew = movesMade == (int) moves.size();
    EXPECT_EQ (stored ("model/model.json"), expectNew ? "new model" : "old model");
    EXPECT_EQ (stored ("bankcollection/bankcollection.json"), expectNew ? "new collection" : "old collection");
    EXPECT_FALSE (root.getChildFile (FolderSwap::journalFileName).exists());
    EXPECT_FALSE (root.getChildFile ("tmp").exists());
    EXPECT_FALSE (root.getChildFile ("tmp(2)").exists());
}

INSTANTIATE_TEST_SUITE_P (EveryStep, SwapJournal, ::testing::Range (0, 5));

TEST (FolderSwapRun, MovesEverythingAndLeavesNoJournal)
{
    test::ScopedTempDir dir;
    const auto root = dir.get();
    root.getChildFile ("model/model.json").create();
    root.getChildFile ("tmp/model/new.json").create();
    root.getChildFile ("tmp(2)").createDirectory();

    FolderSwap swap (root);
    swap.addMove ("model", "tmp(2)/model");
    swap.addMove ("tmp/model", "model");
    swap.addLeftover ("tmp(2)");
    swap.addLeftover ("tmp");
    ASSERT_TRUE (swap.run().wasOk());

    EXPECT_TRUE (root.getChildFile ("model/new.json").existsAsFile());
    EXPECT_FALSE (root.getChildFile ("tmp").exists());
    EXPECT_FALSE (root.getChildFile ("tmp(2)").exists());
    EXPECT_FALSE (root.getChildFile (FolderSwap::journalFileName).exists());

    // A move that fails half-way: the moves made are undone.
    root.getChildFile ("tmp/model/second.json").create();
    root.getChildFile ("busy").createDirectory();
    FolderSwap blocked (root);
    blocked.addMove ("model", "tmp(4)");
    blocked.addMove ("tmp/model", "busy");
    EXPECT_TRUE (blocked.run().failed());
    EXPECT_TRUE (root.getChildFile ("model/new.json").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("tmp/model/second.json").existsAsFile());
    EXPECT_FALSE (root.getChildFile ("tmp(4)").exists());
    EXPECT_FALSE (root.getChildFile (FolderSwap::journalFileName).exists());

    // A journal that cannot be written: nothing moves.
    root.getChildFile ("tmp/model").createDirectory();
    FolderSwap failing (root);
    failing.addMove ("model", "tmp(3)");
    failing.addMove ("tmp/model", "model");
    const Fault diskFull (0);
    EXPECT_TRUE (failing.run().failed());
    EXPECT_TRUE (root.getChildFile ("model/new.json").existsAsFile());
}

// A package whose JSON nests too deeply or has the wrong shape is refused
// before anything is replaced.
TEST_F (DataSafety, RestoreRefusesAPackageWithUnreadableJson)
{
    const auto package = scratch / "hostile.zip";
    juce::ZipFile::Builder builder;
    const auto deep = juce::String::repeatedString ("[", 100000);
    const juce::String collectionText (R"({"bankcollection": []})");
    builder.addEntry (new juce::MemoryInputStream (deep.toRawUTF8(), deep.getNumBytesAsUTF8(), true), 9, "model/model.json", juce::Time::getCurrentTime());
    builder.addEntry (new juce::MemoryInputStream (collectionText.toRawUTF8(), collectionText.getNumBytesAsUTF8(), true), 9, "bankcollection/bankcollection.json", juce::Time::getCurrentTime());

    {
        juce::FileOutputStream out (package);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }

    const auto before = modelJson().loadFileAsString();
    test::CountingProgress progress;
    const auto result = dataSet->restoreFromProjectPackage (package, progress);

    EXPECT_EQ (result.getErrorMessage(), ErrorInvalidFormat);
    test::pumpFor (20);
    EXPECT_EQ (modelJson().loadFileAsString(), before);
    EXPECT_NE (slot (0, 0).getActualAudioFilePath(), juce::File());
}

// Names are one line: control characters never reach a slot or bank name.
TEST_F (DataSafety, ControlCharactersAreRemovedFromNames)
{
    slot (0, 0).setSlotName ("Kick\nDrum\t1\x7f");
    model().getBankList().getUnchecked (0)->setBankName (juce::String ("Bank\r\n") + juce::String::charToString (0x85) + "A");

    EXPECT_EQ (slot (0, 0).getSlotName(), "KickDrum1");
    EXPECT_EQ (model().getBankList().getUnchecked (0)->getBankName(), "BankA");
    EXPECT_EQ (PdkCommon::makeSafeFileBase ("a/b\\c\x01"), "a_b_c");
    EXPECT_EQ (PdkCommon::makeSafeFileBase ("\n\t"), "sample");
}

// Characters beyond 16 bits (emoji, rare CJK) are stored as escaped pairs;
// reading them back must give the same names, or the sample file the slot
// names is no longer found and the next clean-up deletes it.
TEST_F (DataSafety, NamesBeyondSixteenBitsSurviveAReopenWithTheirSamples)
{
    const auto name = juce::String::fromUTF8 ("Bass \xf0\x9f\x98\x80 \xf0\xa0\x80\x8b");
    ASSERT_TRUE (test::fillSlot (slot (1, 1), scratch.get(), name, 2400, 7));
    slot (1, 1).setSlotName (name);
    const auto sample = slot (1, 1).getActualAudioFilePath();
    ASSERT_TRUE (save().wasOk());

    reopen();

    EXPECT_EQ (slot (1, 1).getSlotName(), name);
    EXPECT_EQ (slot (1, 1).getActualAudioFilePath(), sample);
    EXPECT_EQ (slot (1, 1).getAudioFileProps().lengthInSamples, 2400);
    EXPECT_TRUE (sample.existsAsFile());
}

namespace
{
struct LongOperationFault
{
    const char* name;
    juce::int64 failAfterBytes; // -1: the step
    Fault::Step step;
};

const LongOperationFault longOperationFaults[] = {
    { "disk full at once", 0, Fault::Step::write },
    { "disk full after 20000 bytes", 20000, Fault::Step::write },
    { "fsync fails", -1, Fault::Step::sync },
    { "rename fails", -1, Fault::Step::rename },
};

class LongOperations : public DataSafety,
                       public ::testing::WithParamInterface<LongOperationFault>
{
protected:
    std::unique_ptr<Fault> arm() const
    {
        return GetParam().failAfterBytes >= 0 ? std::make_unique<Fault> (GetParam().failAfterBytes)
                                              : std::make_unique<Fault> (GetParam().step);
    }

    /** Everything stored in the project folder (the lock file aside). */
    juce::StringPairArray projectTree() const
    {
        auto tree = test::describeTree (project.get());
        tree.remove (".lock");
        return tree;
    }
};
} // namespace

// Backup, restore, export and import on a failing disk: each fails, the data
// set stays as it was, and nothing half-written is left anywhere.
TEST_P (LongOperations, FailOnAFailingDiskAndLeaveEverythingAsItWas)
{
    const auto drive = scratch / "drive";
    const auto package = scratch / "set.zip";
    test::CountingProgress progress;
    ASSERT_TRUE (dataSet->saveToProjectPackage (package, progress).wasOk());
    ASSERT_TRUE (dataSet->exportToDevice (drive, progress).wasOk());
    const auto packageBefore = juce::MD5 (package);
    const auto driveBefore = test::describeTree (drive);
    const auto before = projectTree();

    const auto expectFailure = [&] (const char* what, const juce::Result& result)
    {
        SCOPED_TRACE (what);
        EXPECT_TRUE (result.failed());
        test::pumpFor (20); // the reloads the operations post
        EXPECT_EQ (projectTree(), before);
    };

    {
        const auto fault = arm();
        expectFailure ("backup", dataSet->saveToProjectPackage (package, progress));
        expectFailure ("restore", dataSet->restoreFromProjectPackage (package, progress));
        expectFailure ("import", dataSet->ImportFromDevice (drive, progress));
    }

    EXPECT_EQ (juce::MD5 (package), packageBefore);

    {
        const auto fault = arm();
        EXPECT_TRUE (dataSet->exportToDevice (drive, progress).failed());
    }

    // The new export is written beside the previous one, which stays whole.
    EXPECT_EQ (test::describeTree (drive), driveBefore);

    for (const auto& entry : juce::RangedDirectoryIterator (scratch.get(), true, ".*", juce::File::findFiles))
        ADD_FAILURE() << "left behind: " << entry.getFile().getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (Faults, LongOperations, ::testing::ValuesIn (longOperationFaults), [] (const auto& testInfo)
                          { return juce::String (testInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });

// An unreadable model.json that cannot even be moved aside stays exactly as it
// is: the set opens without it, and no save writes over it afterwards.
TEST_F (DataSafety, UnreadableFileThatCannotBeMovedAsideIsNeverSavedOver)
{
    const auto samples = sampleNames (modelSamples());
    dataSet.reset();
    const common::ProjectLock lock (project.get());
    const juce::String damaged ("{\"favorite\": 0, \"bank\": [{\"bank_name\": \"Dr");
    ASSERT_TRUE (modelJson().replaceWithText (damaged));
    ::chmod (project.get().getFullPathName().toRawUTF8(), 0755);

    {
        const test::ScopedUnwritableFolder readOnly (modelJson().getParentDirectory());
        reopen();
    }

    EXPECT_TRUE (dataSet->getKeptUnreadableFiles().isEmpty());
    EXPECT_EQ (slot (0, 0).getActualAudioFilePath(), juce::File());

    // The folder is writable again: still nothing replaces the file.
    model().getBankList().getUnchecked (1)->setBankName ("New");
    EXPECT_TRUE (save().failed()) << "a save with nowhere to go must not report success";
    EXPECT_EQ (modelJson().loadFileAsString(), damaged);
    EXPECT_EQ (sampleNames (modelSamples()), samples);

    // The next opening that can move it aside does so, still whole.
    reopen();
    const auto kept = dataSet->getKeptUnreadableFiles();
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (kept[0].loadFileAsString(), damaged);
    EXPECT_EQ (sampleNames (modelSamples()), samples);
}

namespace
{
struct JournalCase
{
    const char* name;
    const char* json; // "$outside" stands for a folder beside the project
};

const JournalCase hostileJournals[] = {
    { "not json", "{\"moves\": [[\"model\", " },
    { "not an object", "[1, 2, 3]" },
    { "moves not a list", R"j({"moves": "model"})j" },
    { "no moves", R"j({"moves": [], "leftovers": ["tmp(3)"]})j" },
    { "move from outside", R"j({"moves": [["../outside", "model"]], "leftovers": []})j" },
    { "move to an absolute path", R"j({"moves": [["model", "$outside/model"]], "leftovers": []})j" },
    { "move of an unknown folder", R"j({"moves": [["model", "elsewhere"]], "leftovers": []})j" },
    { "stored set as leftover", R"j({"moves": [["tmp(3)/model", "model"]], "leftovers": ["model", "bankcollection"]})j" },
    { "leftover outside", R"j({"moves": [["tmp(3)/model", "model"]], "leftovers": ["../outside"]})j" },
    { "leftover absolute", R"j({"moves": [["tmp(3)/model", "model"]], "leftovers": ["$outside"]})j" },
};

class HostileJournal : public DataSafety,
                       public ::testing::WithParamInterface<JournalCase>
{
};
} // namespace

// A journal we did not write (damaged, foreign or made to harm) is left alone:
// the stored set opens whole, nothing outside the project folder is touched,
// and the work folders stay for whoever can tell what they are.
TEST_P (HostileJournal, IsLeftAloneAndTheSetOpensWhole)
{
    dataSet.reset();
    const auto root = project.get();
    const auto outside = root.getSiblingFile (root.getFileName() + "-outside");
    ASSERT_TRUE (outside.getChildFile ("keep.txt").create().wasOk());
    ASSERT_TRUE (root.getChildFile ("tmp(3)/model/model.json").create().wasOk());

    const auto journal = root.getChildFile (FolderSwap::journalFileName);
    const auto text = juce::String (GetParam().json).replace ("$outside", outside.getFullPathName()).replace ("../outside", "../" + outside.getFileName());
    ASSERT_TRUE (journal.replaceWithText (text));

    {
        const common::ProjectLock lock (root);
        reopen();
    }

    EXPECT_TRUE (slot (0, 0).getActualAudioFilePath().existsAsFile());
    EXPECT_TRUE (slot (3, 2).getActualAudioFilePath().existsAsFile());
    EXPECT_EQ (collection().size(), 1);
    EXPECT_EQ (journal.loadFileAsString(), text);
    EXPECT_TRUE (root.getChildFile ("tmp(3)/model/model.json").existsAsFile());
    EXPECT_TRUE (outside.getChildFile ("keep.txt").existsAsFile());
    EXPECT_FALSE (outside.getChildFile ("model").exists());
    outside.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (Files, HostileJournal, ::testing::ValuesIn (hostileJournals), [] (const auto& testInfo)
                          { return test::testNameFrom (testInfo.param.name); });

// A swap that cannot be rolled back at this opening keeps its journal and the
// work folders it names; the next opening that can finishes the job.
TEST (SwapRecovery, APendingJournalKeepsItsWorkFoldersUntilItCanBeRolledBack)
{
    test::ScopedProjectDir project;
    const auto root = project.get();
    ::chmod (root.getFullPathName().toRawUTF8(), 0755);

    // Killed after the old model went aside, before the new one came in.
    for (const auto* folder : { "tmp(2)/model", "tmp/model", "bankcollection", "tmp(5)" })
        ASSERT_TRUE (root.getChildFile (folder).createDirectory().wasOk());
    ASSERT_TRUE (root.getChildFile ("tmp(2)/model/model.json").replaceWithText (R"j({"favorite": 0, "bank": []})j"));
    ASSERT_TRUE (root.getChildFile ("tmp/model/model.json").replaceWithText ("new"));
    // "tmp(5)" is no journal's: a leftover of an older run.
    const juce::String journal (R"j({"moves": [["model", "tmp(2)/model"], ["tmp/model", "model"]], "leftovers": ["tmp(2)", "tmp"]})j");
    ASSERT_TRUE (root.getChildFile (FolderSwap::journalFileName).replaceWithText (journal));

    const common::ProjectLock lock (root);
    {
        const test::ScopedUnwritableFolder readOnly (root);
        auto dataSet = PdkDataSet::createInstance();
        dataSet.reset();
    }

    EXPECT_EQ (root.getChildFile (FolderSwap::journalFileName).loadFileAsString(), journal);
    EXPECT_TRUE (root.getChildFile ("tmp(2)/model/model.json").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("tmp/model/model.json").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("tmp(5)").isDirectory());

    // Writable again: the old model is put back and the work folders go.
    auto dataSet = PdkDataSet::createInstance();
    EXPECT_FALSE (root.getChildFile (FolderSwap::journalFileName).exists());
    EXPECT_EQ (root.getChildFile ("model/model.json").loadFileAsString(), R"j({"favorite": 0, "bank": []})j");
    EXPECT_FALSE (root.getChildFile ("tmp").exists());
    EXPECT_FALSE (root.getChildFile ("tmp(2)").exists());
    EXPECT_FALSE (root.getChildFile ("tmp(5)").exists());
}
