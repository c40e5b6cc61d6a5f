/*
 * Tests the slot-level operations of the service: wiring and late observers, assigning audio with
 * its length and name rules, the loop rule for the first two slots, clipboard copy, cut and paste,
 * delete and select, actions dispatched through view-model commands, the backup and restore
 * commands, and failed replacements. Each test reads the model through slotOf and modelBank, the
 * notifications through the event log and the reports through the recording service. makeSparseWav
 * builds WAV files of an exact frame count without writing their audio data.
 */
#include "ServiceFixture.h"
#include "padkit/BackupCmd.h"
#include "padkit/RestoreCmd.h"

#include <filesystem>

using padkit::dataset::ClipboardKind;
using padkit::dataset::DeviceLimits;
using test::ErrorCode;
using test::MessageType;
using test::ServiceFixture;

namespace
{
/** A silent 8-bit mono 8 kHz WAV of exactly the given number of frames. The
    data is a sparse hole, so even a 30-minute file costs nothing to make. */
juce::File makeSparseWav (const juce::File& file, juce::uint32 frames)
{
    // A 44-byte PCM header for 8-bit mono at 8000 Hz, one byte per frame, so the data size equals
    // frames and the RIFF size is 36 plus that; 80 frames gives a RIFF size of 116 and a data size
    // of 80.
    juce::MemoryOutputStream header;
    header.write ("RIFF", 4);
    header.writeInt ((int) (36 + frames));
    header.write ("WAVEfmt ", 8);
    header.writeInt (16);
    header.writeShort (1);  // PCM
    header.writeShort (1);  // mono
    header.writeInt (8000); // frames per second
    header.writeInt (8000); // bytes per second
    header.writeShort (1);  // block align
    header.writeShort (8);  // bits
    header.write ("data", 4);
    header.writeInt ((int) frames);

    file.replaceWithData (header.getData(), header.getDataSize());
    // Growing the file to header plus frames bytes fills the data chunk with zero bytes without
    // writing them, which is why even the 30-minute case is cheap.
    std::filesystem::resize_file (file.getFullPathName().toStdString(), header.getDataSize() + frames);
    return file;
}
} // namespace

TEST_F (ServiceFixture, WiringFillsTheViewModelsSilentlyAndLateObserversGetTheState)
{
    // A service with no view models wired: edits aimed at the selected slot, selection and slot
    // lookup all fail.
    padkit::service::PadkitService bare;
    EXPECT_FALSE (bare.changeGainDb (3.0f)) << "selected-slot edits need the slot view model";
    EXPECT_FALSE (bare.selectSlot (0));
    EXPECT_EQ (bare.getTargetSlot (0), nullptr);

    // Slot lookup in the selected bank accepts only indices 0 to 3; 4 and -1 give null.
    EXPECT_EQ (service.getTargetSlot (4), nullptr);
    EXPECT_EQ (service.getTargetSlot (-1), nullptr);
    EXPECT_EQ (service.getTargetSlot (3), &slotOf (0, 3));

    // A late observer gets the current bank list, slot list and one pad per slot as it registers.
    test::EventLog late;
    bankVM.addObserver (&late);
    slotVM.addObserver (&late);
    padVM.addObserver (&late);
    EXPECT_EQ (late.events, (std::vector<std::string>{ "bankLoaded", "slotLoaded", "padChanged 0", "padChanged 1", "padChanged 2", "padChanged 3" }));

    // Registering twice keeps one entry but sends the state both times.
    test::EventLog clip;
    // Two registrations send the state twice, yet one copy then adds only one event, so the
    // observer is stored once.
    service.addClipboardObserver (&clip);
    service.addClipboardObserver (&clip);
    EXPECT_EQ (clip.events.size(), 2u);
    service.copyBank (0);
    EXPECT_EQ (clip.events.size(), 3u);
}

TEST_F (ServiceFixture, AssignAudioConvertsSelectsAndPushesInOrder)
{
    const auto file = makeWav ("Snare.wav", 0.5);
    ASSERT_TRUE (service.assignAudioFile (2, file));

    // Assigning updates the slot row and its pad, moves the selection to that slot, pushes the new
    // audio to the detail area, then updates the bank's total time.
    EXPECT_EQ (log.events, (std::vector<std::string>{ "slotChanged 2", "padChanged 2", "slotSelected 2", "detailChanged audio", "bankTime 0" }));

    auto& slot = slotOf (0, 2);
    EXPECT_EQ (slot.getSlotName(), "Snare");
    // The 8 kHz source is stored at 96000 Hz, showing that assignment converts the audio instead
    // of keeping the source rate.
    EXPECT_EQ (slot.getAudioFileProps().sampleRate, 96000.0);
    EXPECT_NEAR (slot.getTimeLengthSec(), 0.5, 0.001);
    EXPECT_EQ (slotVM.getSelectedIdx(), 2);
    EXPECT_NEAR (service.getSelectedBankTime(), 0.5, 0.001);
    EXPECT_TRUE (service.errors.empty());
    EXPECT_EQ (log.lastDetail.audioFile, slot.getActualAudioFilePath());
}

TEST_F (ServiceFixture, AssignRefusesAudioOutsideTenMillisecondsToThirtyMinutes)
{
    // At 8000 frames per second, 79 frames last 9.875 ms, just under the minimum; 80 frames are
    // exactly 10 ms and accepted; maxAudioSec times 8000 plus one frame is one frame past the
    // maximum.
    const struct
    {
        juce::uint32 frames;
        ErrorCode expected;
    } cases[] = {
        { 79, ErrorCode::AudioTooShort },                                                 // 9.875 ms
        { 80, ErrorCode::None },                                                          // exactly 10 ms
        { (juce::uint32) DeviceLimits::maxAudioSec * 8000 + 1, ErrorCode::AudioTooLong }, // one frame over 30 minutes
    };

    for (const auto& c : cases)
    {
        service.errors.clear();
        // Each case writes its own file, named by its frame count.
        const auto file = makeSparseWav (sources / ("len" + juce::String ((int) c.frames) + ".wav"), c.frames);
        const auto before = slotOf (0, 1).getActualAudioFilePath();
        const auto ok = service.assignAudioFile (1, file);

        EXPECT_EQ (ok, c.expected == ErrorCode::None) << c.frames;

        if (c.expected == ErrorCode::None)
        {
            EXPECT_TRUE (service.errors.empty());
        }
        else
        {
            EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ c.expected }) << c.frames;
            EXPECT_EQ (slotOf (0, 1).getActualAudioFilePath(), before) << "a refused file changes nothing";
        }
    }

    // A file nothing can read says so, naming it, and the slot keeps its sample.
    const auto before = slotOf (0, 1).getActualAudioFilePath();
    // Both a missing file and a text file are refused as UnsupportedFormat. notes.wav is rewritten
    // inside the loop, before each use; the list only names the files.
    for (const auto& unreadable : { sources / "missing.wav", sources / "notes.wav" })
    {
        (sources / "notes.wav").replaceWithText ("not audio");
        service.errors.clear();
        service.subjects.clear();
        EXPECT_FALSE (service.assignAudioFile (1, unreadable));
        EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::UnsupportedFormat }) << unreadable.getFileName();
        EXPECT_EQ (service.subjects, juce::StringArray (unreadable.getFileName()));
        EXPECT_EQ (slotOf (0, 1).getActualAudioFilePath(), before);
    }
}

TEST_F (ServiceFixture, NamesAreCutToFiftyCharactersWithAWarning)
{
    // A 60-character base name is cut to maxNameLength with exactly one TextTruncated warning.
    const auto longBase = juce::String::repeatedString ("x", 60);
    ASSERT_TRUE (service.assignAudioFile (0, makeWav (longBase + ".wav", 0.05)));
    EXPECT_EQ (slotOf (0, 0).getSlotName(), longBase.substring (0, DeviceLimits::maxNameLength));
    EXPECT_EQ (service.errors, (std::vector<std::pair<ErrorCode, MessageType>>{ { ErrorCode::TextTruncated, MessageType::Warning } }));

    const struct
    {
        int length;
        bool warns;
    } cases[] = { { DeviceLimits::maxNameLength, false }, { DeviceLimits::maxNameLength + 1, true }, { 0, false } };

    for (const auto& c : cases)
    {
        service.errors.clear();
        const auto name = juce::String::repeatedString ("n", c.length);
        EXPECT_TRUE (service.changeSlotName (0, name));
        EXPECT_TRUE (service.changeBankName (0, name));
        EXPECT_EQ (slotOf (0, 0).getSlotName(), name.substring (0, DeviceLimits::maxNameLength));
        EXPECT_EQ (modelBank (0).getBankName(), name.substring (0, DeviceLimits::maxNameLength));
        EXPECT_EQ (service.errors.size(), c.warns ? 2u : 0u) << c.length;
    }

    // Spaces at either end go, as typed in the window or given to the tool;
    // the fifty characters count after them.
    service.errors.clear();
    // Two leading spaces, fifty letters, then a space and a tab: after trimming exactly fifty
    // remain, so no warning is expected.
    const auto padded = "  " + juce::String::repeatedString ("p", DeviceLimits::maxNameLength) + " \t";
    EXPECT_TRUE (service.changeSlotName (0, padded));
    EXPECT_TRUE (service.changeBankName (0, "  Live Set "));
    EXPECT_TRUE (service.addToCollection (0, -1, " Saved "));
    EXPECT_EQ (slotOf (0, 0).getSlotName(), padded.trim());
    EXPECT_EQ (modelBank (0).getBankName(), "Live Set");
    EXPECT_EQ ((*service.getDataSet().getBankCollection())[0]->getBankName(), "Saved");
    EXPECT_TRUE (service.errors.empty());
}

TEST_F (ServiceFixture, FirstTwoSlotsNeverLoop)
{
    const auto file = makeWav ("Loop.wav", 0.2);

    // Every slot gets audio first, so loop refusals below can only come from the slot position.
    for (int i = 0; i < DeviceLimits::numSlotsPerBank; ++i)
        ASSERT_TRUE (service.assignAudioFile (i, file));

    for (int i : { 0, 1 })
    {
        EXPECT_FALSE (service.changeLoopMode (i, true)) << i;
        EXPECT_FALSE (slotOf (0, i).isLoop());
    }

    // Slot index 4 is out of range and refused, while slot 3 accepts looping.
    EXPECT_FALSE (service.changeLoopMode (4, true));
    ASSERT_TRUE (service.changeLoopMode (3, true));
    EXPECT_TRUE (slotOf (0, 3).isLoop());

    // Swapping a looping slot into slot A switches its loop off.
    auto* looping = &slotOf (0, 3);
    // A swap moves the slot object itself: slot A now holds the former slot 3 object, its loop is
    // switched off, and the selection follows it to 0.
    ASSERT_TRUE (service.swapSlot (3, 0));
    EXPECT_EQ (&slotOf (0, 0), looping);
    EXPECT_FALSE (looping->isLoop());
    EXPECT_FALSE (slotOf (0, 3).isLoop());
    EXPECT_EQ (slotVM.getSelectedIdx(), 0);

    // Pasting a looping slot into slot B does the same.
    ASSERT_TRUE (service.changeLoopMode (2, true));
    ASSERT_TRUE (service.copySlot (2));
    // The same looping clipboard content loses its loop pasted into slot B but keeps it pasted
    // into slot 3.
    ASSERT_TRUE (service.pasteSlot (1));
    EXPECT_FALSE (slotOf (0, 1).isLoop());
    ASSERT_TRUE (service.pasteSlot (3));
    EXPECT_TRUE (slotOf (0, 3).isLoop());
}

TEST_F (ServiceFixture, ClipboardCopyCutAndPaste)
{
    ASSERT_TRUE (service.assignAudioFile (2, makeWav ("Hat.wav", 0.3)));
    ASSERT_TRUE (service.changeGainDb (2, -6.0f));
    const auto originalFile = slotOf (0, 2).getActualAudioFilePath();

    log.clear();
    // Cutting fills the clipboard with the slot's name and empties the slot; the clipboard
    // notification is the first event sent.
    ASSERT_TRUE (service.cutSlot (2));
    EXPECT_EQ (log.lastClipboard.kind, (int) ClipboardKind::slot);
    EXPECT_EQ (log.lastClipboard.name, "Hat");
    EXPECT_EQ (slotOf (0, 2).getActualAudioFilePath(), juce::File());
    EXPECT_EQ (log.events.front(), "clipboard 2 Hat");

    // The cut sample outlives the save that stops naming it: an undo can
    // still bring it back.
    EXPECT_TRUE (originalFile.existsAsFile());
    // Lets pending messages run so the save sees the cut before checking that the sample file
    // survives it.
    test::pumpFor (20);
    ASSERT_TRUE (service.getDataSet().saveAll().wasOk());
    EXPECT_TRUE (originalFile.existsAsFile());

    // The same content can be pasted back, and again elsewhere.
    for (int target : { 2, 3, 3 })
    {
        ASSERT_TRUE (service.pasteSlot (target));
        auto& slot = slotOf (0, target);
        EXPECT_EQ (slot.getSlotName(), "Hat");
        EXPECT_FLOAT_EQ (slot.getGainDb(), -6.0f);
        EXPECT_TRUE (slot.getActualAudioFilePath().existsAsFile());
    }
    EXPECT_NE (slotOf (0, 2).getActualAudioFilePath(), slotOf (0, 3).getActualAudioFilePath());

    // A bank on the clipboard cannot be pasted into a slot.
    ASSERT_TRUE (service.copyBank (0));
    EXPECT_EQ (log.lastClipboard.kind, (int) ClipboardKind::bank);
    const auto before = slotOf (0, 1).getActualAudioFilePath();
    // With a bank on the clipboard, a slot paste is refused and the target keeps its file.
    EXPECT_FALSE (service.pasteSlot (1));
    EXPECT_EQ (slotOf (0, 1).getActualAudioFilePath(), before);
}

TEST_F (ServiceFixture, CopyOfASlotWhoseFileIsGoneReportsTheMissingFile)
{
    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("Gone.wav", 0.1)));
    ASSERT_TRUE (service.copySlot (0));
    const auto clipboardBefore = service.getClipboardInfo();

    // Deleting the sample file behind the slot makes a second copy fail with FileMissing; the
    // clipboard kind is unchanged but its content can no longer be pasted.
    slotOf (0, 0).getActualAudioFilePath().deleteFile();
    service.errors.clear();
    EXPECT_FALSE (service.copySlot (0));
    EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::FileMissing });
    EXPECT_EQ (service.getClipboardInfo().kind, clipboardBefore.kind);
    EXPECT_FALSE (service.pasteSlot (1)) << "the clipboard record is empty after a failed copy";
}

TEST_F (ServiceFixture, DeleteAndSelectPushTheSlotArea)
{
    ASSERT_TRUE (service.assignAudioFile (1, makeWav ("Kick.wav", 0.2)));
    log.clear();

    ASSERT_TRUE (service.deleteSlot (1));
    // Deleting updates the row, the detail area with unchanged audio, the pad, then the bank time,
    // which drops to zero since bank 0 had no other sample.
    EXPECT_EQ (log.events, (std::vector<std::string>{ "slotChanged 1", "detailChanged same", "padChanged 1", "bankTime 0" }));
    EXPECT_EQ (service.getSelectedBankTime(), 0.0);

    log.clear();
    ASSERT_TRUE (service.selectSlot (3));
    // Selecting pushes the detail area without new audio; index 4 is refused.
    EXPECT_EQ (log.events, (std::vector<std::string>{ "slotSelected 3", "detailChanged same" }));
    EXPECT_EQ (log.lastDetail.slotIdx, 3);
    EXPECT_FALSE (service.selectSlot (4));
}

TEST_F (ServiceFixture, ActionsTravelFromTheDispatchersThroughCommands)
{
    // A command invoked on the slot view model gives the same event sequence as a direct
    // assignment.
    slotVM.invokeAssignAudioCmd (1, makeWav ("Clap.wav", 0.25));
    EXPECT_EQ (log.events, (std::vector<std::string>{ "slotChanged 1", "padChanged 1", "slotSelected 1", "detailChanged audio", "bankTime 0" }));

    log.clear();
    padVM.invokeChangeGainDbCmd (1, -4.0f);
    // The detail view model acts on the selected slot, which is slot 1 (B) after the assignment,
    // so the loop request is refused and logs nothing.
    detailVM.invokeChangeLoopModeCmd (true); // slot B refuses loop
    bankVM.invokeSetFavoriteCmd (4);
    bankVM.invokeSelectBankCmd (2);
    // Selecting bank 2 reloads the slot list, all four pads and the detail area.
    EXPECT_EQ (log.events, (std::vector<std::string>{ "padGain 1", "detailGain", "favorite 4", "bankSelected 2", "slotLoaded", "padChanged 0", "padChanged 1", "padChanged 2", "padChanged 3", "detailChanged same" }));
    EXPECT_FLOAT_EQ (slotOf (0, 1).getGainDb(), -4.0f);

    log.clear();
    bankVM.invokeCopyBankCmd (0);
    browseVM.invokeAddBankCmd (0, juce::String ("Kept"));
    // Bank 0 has no name here, so the clipboard line ends in a space; adding it to the collection
    // reloads one entry and selects it.
    EXPECT_EQ (log.events, (std::vector<std::string>{ "clipboard 1 ", "collectionLoaded 1", "collectionSelected 0" }));
}

TEST_F (ServiceFixture, MenuCommandsThrowOnFailure)
{
    const auto blocked = sources / "file-not-folder";
    // A plain file where a folder is expected, so writing backup.zip beneath it fails and the
    // command throws.
    blocked.replaceWithText ("x");

    padkit::BackupCmd backup (service, blocked.getChildFile ("backup.zip"), nullptr);
    EXPECT_THROW (backup.execute(), std::runtime_error);

    padkit::BackupCmd good (service, sources / "backup.zip", nullptr);
    EXPECT_NO_THROW (good.execute());
    EXPECT_TRUE ((sources / "backup.zip").existsAsFile());

    // Restoring from a package that does not exist throws as well.
    padkit::RestoreCmd restore (service, sources / "missing.zip", nullptr);
    EXPECT_THROW (restore.execute(), std::runtime_error);
}

TEST_F (ServiceFixture, RestoreRefreshesTheViewModelsAndKeepsTheSelection)
{
    ASSERT_TRUE (service.selectBank (3));
    ASSERT_TRUE (service.assignAudioFile (2, makeWav ("Before.wav", 0.3)));
    modelBank (3).setBankName ("Saved state");
    ASSERT_TRUE (service.addToCollection (3, -1, {}));
    test::pumpFor (20);
    const auto package = sources / "state.zip";
    // The backup captures bank 3 selected, its named state and one collection entry; the steps
    // after it change all three.
    ASSERT_TRUE (service.backupDataSet (package, nullptr));

    ASSERT_TRUE (service.deleteBank (3));
    ASSERT_TRUE (service.deleteFromCollection (0));
    ASSERT_TRUE (service.selectSlot (2));
    log.clear();

    ASSERT_TRUE (service.restoreDataSet (package, nullptr));
    // Restoring finishes through the message loop, so the test pumps until the detail area reports
    // its refreshed content.
    ASSERT_TRUE (test::pumpUntil ([this]
                                  { return log.contains ("detailFromSource"); }));

    // The selection of bank 3 and slot 2 survives the restore, and the view models show the
    // restored names, audio and single collection entry.
    EXPECT_EQ (bankVM.getSelectedIdx(), 3);
    EXPECT_EQ (slotVM.getSelectedIdx(), 2);
    EXPECT_EQ (bankVM.getBank (3).name, "Saved state");
    EXPECT_TRUE (slotVM.getRow (2).hasAudio);
    EXPECT_EQ (browseVM.getEntries().size(), 1u);
    EXPECT_TRUE (log.lastDetail.audioFile.existsAsFile());
    EXPECT_TRUE (log.contains ("collectionLoaded 1"));
}

TEST_F (ServiceFixture, AFailedReplacementKeepsThePreviousSample)
{
    ASSERT_TRUE (service.assignAudioFile (2, makeWav ("Keep.wav", 0.2)));
    auto& slot = slotOf (0, 2);
    const auto kept = slot.getActualAudioFilePath();

    // A copy whose source vanished after it was opened fails half-way.
    const auto source = makeWav ("Vanishing.wav", 0.2);
    common::AudioFileTools::SourceProfile profile;
    // The reader is opened first and the source deleted afterwards, so the copy inside
    // applyAudioFileToAssign fails part-way.
    auto reader = slot.tryToOpenAudioFile (source, &profile);
    ASSERT_NE (reader, nullptr);
    source.deleteFile();

    EXPECT_FALSE (slot.applyAudioFileToAssign (std::move (reader), source, profile, true));
    // After the failure the slot still names its old file, which still exists, under its old name.
    EXPECT_EQ (slot.getActualAudioFilePath(), kept);
    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_EQ (slot.getSlotName(), "Keep");

    // Pasting from a clipboard whose file is gone leaves the target alone too.
    ASSERT_TRUE (service.copySlot (2));
    ASSERT_TRUE (service.assignAudioFile (3, makeWav ("Target.wav", 0.2)));
    // The clipboard holds a slot object; deleting its file makes the paste fail and leaves the
    // target's name and sample as they were.
    auto* clip = dynamic_cast<padkit::dataset::PdkSlot*> (service.getDataSet().getClipboard()->get().get());
    ASSERT_NE (clip, nullptr);
    clip->getActualAudioFilePath().deleteFile();
    EXPECT_FALSE (service.pasteSlot (3));
    EXPECT_EQ (slotOf (0, 3).getSlotName(), "Target");
    EXPECT_TRUE (slotOf (0, 3).getActualAudioFilePath().existsAsFile());
}
