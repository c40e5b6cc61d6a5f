#include "ServiceFixture.h"
#include "padkit/service/DropPlanner.h"

#include <thread>

using padkit::service::DropPlanner;
using test::ErrorCode;
using test::ServiceFixture;

namespace
{
juce::StringArray pathsOf (const juce::Array<juce::File>& files)
{
    juce::StringArray paths;
    for (const auto& f : files)
        paths.add (f.getFullPathName());
    return paths;
}

juce::StringArray namesOf (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getFileName());
    return names;
}

/** Runs the work on a thread of its own, as the progress window does, and
    answers a cancellation at once when asked to. */
struct FakeRunner : padkit::service::BackgroundTaskRunner
{
    struct Progress : padkit::dataset::TaskProgress
    {
        bool cancel = false;
        bool shouldCancel() override { return cancel; }
        void setProgress (double) override {}
    };

    bool cancelAtOnce = false;
    int completed = 0;

    bool run (const juce::String&, std::function<void (padkit::dataset::TaskProgress&)> work, std::function<void()> whenDone) override
    {
        Progress progress;
        progress.cancel = cancelAtOnce;
        std::thread worker ([&]
                            { work (progress); });
        worker.join();
        juce::MessageManager::callAsync ([this, whenDone]
                                         {
                                             whenDone();
                                             ++completed; });
        return true;
    }
};
} // namespace

TEST (DropPlanner, FillsFromTheDropSlotInNaturalOrderAndKeepsWhatDoesNotFit)
{
    test::ScopedTempDir dir;
    juce::Array<juce::File> files;

    for (int i = 1; i <= 10; ++i)
        files.add (dir / ("Kick " + juce::String (i) + ".wav"));

    const struct
    {
        int count, firstSlot;
        juce::StringArray expectedSlots; // file names for firstSlot, firstSlot + 1, ...
        int leftOver;
    } cases[] = {
        { 1, 0, { "Kick 1.wav" }, 0 },
        { 3, 1, { "Kick 1.wav", "Kick 2.wav", "Kick 3.wav" }, 0 },
        { 4, 0, { "Kick 1.wav", "Kick 2.wav", "Kick 3.wav", "Kick 4.wav" }, 0 },
        { 6, 2, { "Kick 1.wav", "Kick 2.wav" }, 4 },
        { 10, 0, { "Kick 1.wav", "Kick 2.wav", "Kick 3.wav", "Kick 4.wav" }, 6 },
    };

    for (const auto& c : cases)
    {
        juce::Array<juce::File> dropped; // listed backwards: the order must come from the names
        for (int i = c.count; --i >= 0;)
            dropped.add (files[i]);

        const auto plan = DropPlanner::plan (pathsOf (dropped), c.firstSlot, 4);
        ASSERT_EQ (plan.assignments.size(), c.expectedSlots.size()) << c.count;

        for (int i = 0; i < plan.assignments.size(); ++i)
        {
            EXPECT_EQ (plan.assignments[i].slot, c.firstSlot + i);
            EXPECT_EQ (plan.assignments[i].file.getFileName(), c.expectedSlots[i]) << c.count;
        }

        EXPECT_EQ (plan.leftOver.size(), c.leftOver) << c.count;
        EXPECT_TRUE (plan.notAudio.isEmpty());
    }

    // Ten dropped on A: the six after "Kick 4" are left over, in order.
    const auto ten = DropPlanner::plan (pathsOf (files), 0, 4);
    EXPECT_EQ (namesOf (ten.leftOver).joinIntoString (","), "Kick 5.wav,Kick 6.wav,Kick 7.wav,Kick 8.wav,Kick 9.wav,Kick 10.wav");
}

TEST (DropPlanner, AFolderStandsForItsOwnAudioFilesAndOtherFilesAreNamed)
{
    test::ScopedTempDir dir;
    const auto kit = dir / "Kit";
    ASSERT_TRUE (kit.getChildFile ("sub").createDirectory());

    for (const auto* name : { "snare.AIF", "Hat 12.flac", "hat 2.wav", "Kick.mp3", "readme.txt", ".hidden.wav", "sub/deep.wav" })
        ASSERT_TRUE (kit.getChildFile (name).replaceWithText ("x"));

    const auto notes = dir / "notes.txt";
    ASSERT_TRUE (notes.replaceWithText ("x"));
    const auto loose = dir / "Bass.wav";
    ASSERT_TRUE (loose.replaceWithText ("x"));

    // The folder's files (not its sub-folders, hidden files or notes), case-insensitive natural order.
    const auto plan = DropPlanner::plan ({ kit.getFullPathName() }, 0, 4);
    juce::StringArray names;
    for (const auto& a : plan.assignments)
        names.add (a.file.getFileName());
    EXPECT_EQ (names.joinIntoString (","), "hat 2.wav,Hat 12.flac,Kick.mp3,snare.AIF");
    EXPECT_TRUE (plan.notAudio.isEmpty());
    EXPECT_TRUE (DropPlanner::isMultiple ({ kit.getFullPathName() }));

    // A mix: the loose file sorts in among the folder's, and the text file is named.
    const auto mixed = DropPlanner::plan ({ notes.getFullPathName(), kit.getFullPathName(), loose.getFullPathName() }, 0, 4);
    EXPECT_EQ (mixed.assignments.getFirst().file, loose);
    EXPECT_EQ (mixed.leftOver.size(), 1);
    EXPECT_EQ (namesOf (mixed.notAudio).joinIntoString (","), "notes.txt");

    // What a drop target accepts: anything that may hold audio.
    EXPECT_TRUE (DropPlanner::mayHoldAudio ({ notes.getFullPathName(), loose.getFullPathName() }));
    EXPECT_TRUE (DropPlanner::mayHoldAudio ({ kit.getFullPathName() }));
    EXPECT_FALSE (DropPlanner::mayHoldAudio ({ notes.getFullPathName() }));
    EXPECT_FALSE (DropPlanner::isMultiple ({ loose.getFullPathName() }));
}

TEST_F (ServiceFixture, SeveralFilesFillTheFollowingSlotsAndOneMessageNamesTheRest)
{
    ASSERT_TRUE (service.selectBank (2));
    ASSERT_TRUE (service.assignAudioFile (1, makeWav ("Old.wav", 0.2)));
    service.errors.clear();
    service.subjects.clear();

    juce::StringArray paths;
    for (const auto* name : { "Tom 10.wav", "Tom 2.wav", "Tom 1.wav", "Tom 3.wav" })
        paths.add (makeWav (name, 0.3).getFullPathName());

    const auto bad = sources / "Broken 0.wav";
    ASSERT_TRUE (bad.replaceWithText ("RIFF but nothing a reader takes"));
    paths.add (bad.getFullPathName());
    const auto notes = sources / "notes.txt";
    ASSERT_TRUE (notes.replaceWithText ("not audio"));
    paths.add (notes.getFullPathName());

    // Dropped on B: the broken file sorts first and fails in B; C and D take
    // Tom 1 and Tom 2; Tom 3 and Tom 10 find no slot.
    EXPECT_FALSE (service.assignAudioFiles (1, paths));

    EXPECT_EQ (slotOf (2, 1).getOriginalAudioFileName(), "Old.wav"); // kept: its replacement could not be read
    EXPECT_EQ (slotOf (2, 2).getOriginalAudioFileName(), "Tom 1.wav");
    EXPECT_EQ (slotOf (2, 3).getOriginalAudioFileName(), "Tom 2.wav");
    EXPECT_FALSE (slotOf (2, 3).isLoop());
    EXPECT_EQ (slotVM.getRow (2).name, "Tom 1");
    EXPECT_EQ (slotVM.getSelectedIdx(), 2);

    ASSERT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::FilesNotAssigned });
    const auto subject = service.subjects[0];
    for (const auto* named : { "Broken 0.wav", "notes.txt", "Tom 3, Tom 10" })
        EXPECT_TRUE (subject.contains (named)) << subject;
    EXPECT_FALSE (subject.contains ("Tom 2")) << subject;

    // Only the WAVs the slots name are left in the samples folder.
    const auto samples = slotOf (2, 2).getActualAudioFilePath().getParentDirectory();
    EXPECT_EQ (samples.getNumberOfChildFiles (juce::File::findFiles, "*.wav"), 3);
}

TEST_F (ServiceFixture, AFolderFillsABankAndTheSameNamesGetTheirOwnFiles)
{
    const auto kit = sources / "Kit";
    ASSERT_TRUE (kit.createDirectory());
    for (const auto* name : { "Kit/a.wav", "Kit/b.wav", "Kit/c.wav", "Kit/d.wav" })
        makeWav (name, 0.25);

    EXPECT_TRUE (service.assignAudioFiles (0, { kit.getFullPathName() }));
    EXPECT_TRUE (service.errors.empty());

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (slotOf (0, i).getSlotName(), juce::String::charToString ((juce::juce_wchar) ('a' + i)));

    // The same four again into bank 2 while bank 1 holds them: converted side
    // by side, each gets a name of its own.
    ASSERT_TRUE (service.selectBank (1));
    EXPECT_TRUE (service.assignAudioFiles (0, { kit.getFullPathName() }));
    juce::StringArray files;
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 4; ++i)
            files.addIfNotAlreadyThere (slotOf (b, i).getActualAudioFilePath().getFullPathName());
    EXPECT_EQ (files.size(), 8);
    for (const auto& f : files)
        EXPECT_GT (juce::File (f).getSize(), 1000) << f;
}

TEST_F (ServiceFixture, ACancelledDropKeepsWhatWasConvertedAndLeavesNoStrayFiles)
{
    FakeRunner runner;
    service.setBackgroundTaskRunner (&runner);

    juce::StringArray paths;
    for (int i = 1; i <= 4; ++i)
        paths.add (makeWav ("Hit " + juce::String (i) + ".wav", 0.5).getFullPathName());

    runner.cancelAtOnce = true;
    EXPECT_TRUE (service.assignAudioFiles (0, paths)); // started
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return runner.completed == 1; }));

    int assigned = 0;
    for (int i = 0; i < 4; ++i)
        if (slotOf (0, i).getActualAudioFilePath() != juce::File())
            ++assigned;

    // Whatever had started was finished and kept; nothing was reported as a failure.
    EXPECT_LT (assigned, 4);
    EXPECT_TRUE (service.errors.empty());
    const auto samples = padkit::dataset::PdkCommon::getSamplesFolderForBaseFolder (project.get().getChildFile ("model"));
    EXPECT_EQ (samples.getNumberOfChildFiles (juce::File::findFiles, "*.wav"), assigned);

    // Without a cancellation the runner's work lands on the message thread.
    runner.cancelAtOnce = false;
    EXPECT_TRUE (service.assignAudioFiles (0, paths));
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return runner.completed == 2; }));
    EXPECT_EQ (slotOf (0, 3).getOriginalAudioFileName(), "Hit 4.wav");
    service.setBackgroundTaskRunner (nullptr);
}

// Behind a progress window the slots change after assignAudioFiles has
// returned; the whole drop must still be one step that undo takes back.
TEST_F (ServiceFixture, ADropBehindAProgressWindowIsOneUndoStep)
{
    FakeRunner runner;
    service.setBackgroundTaskRunner (&runner);

    juce::StringArray paths;
    for (int i = 1; i <= 3; ++i)
        paths.add (makeWav ("Tom " + juce::String (i) + ".wav", 0.3).getFullPathName());

    EXPECT_TRUE (service.assignAudioFiles (1, paths));
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return runner.completed == 1; }));
    ASSERT_EQ (slotOf (0, 3).getOriginalAudioFileName(), "Tom 3.wav");
    EXPECT_EQ (service.getUndoName(), "Assign Sample");

    ASSERT_TRUE (service.undo());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ (slotOf (0, i).getActualAudioFilePath(), juce::File()) << i;

    ASSERT_TRUE (service.redo());
    EXPECT_EQ (slotOf (0, 1).getOriginalAudioFileName(), "Tom 1.wav");
    EXPECT_EQ (slotOf (0, 3).getOriginalAudioFileName(), "Tom 3.wav");
    service.setBackgroundTaskRunner (nullptr);
}
