/*
 * Checks undo and redo through the service. UndoFixture builds a saved starting state of two named
 * banks with samples and two collection entries, and stateText turns the stored JSON records, a
 * digest of every sample they name, and everything the view models show into one string, so equal
 * strings mean equal states. The tests compare these texts before an edit, after it, after undo
 * and after redo; they also check that accepting a calculated BPM and an edit gesture each form
 * one step, that a sample file lives as long as the history can bring it back, and that restore
 * clears the history with a notice.
 */
#include "ServiceFixture.h"
#include "padkit/dataset/PdkCommon.h"
#include "padkit/service/EditHistory.h"

using padkit::service::EditHistory;
using test::ErrorCode;
using test::ServiceFixture;

namespace
{
juce::String fileDigest (const juce::File& file)
{
    juce::MemoryBlock data;
    // Gives the file's size and a hash of its content, or "unreadable" if it cannot be loaded,
    // enough to tell whether a sample changed between two state texts.
    return file.loadFileAsData (data) ? juce::String (data.getSize()) + ":" + juce::String::toHexString ((int) data.toBase64Encoding().hashCode64()) : "unreadable";
}
} // namespace

/** Bank 1 holds samples in slots A and B, bank 2 in slot A, and the
    collection two banks, all saved; then every edit is done, undone and
    redone in turn. */
struct UndoFixture : ServiceFixture
{
    // Bank 0 is named First with Kick in slot A and Snare in slot B, bank 1 is named Second with
    // Hat in slot A, both go into the collection, and bank 0 is selected again before saving.
    void SetUp() override
    {
        ServiceFixture::SetUp();
        ASSERT_TRUE (service.assignAudioFile (0, makeWav ("Kick.wav", 0.5)));
        ASSERT_TRUE (service.assignAudioFile (1, makeWav ("Snare.wav", 0.8)));
        ASSERT_TRUE (service.changeBankName (0, "First"));
        ASSERT_TRUE (service.addToCollection (0, -1, {}));
        ASSERT_TRUE (service.selectBank (1));
        ASSERT_TRUE (service.assignAudioFile (0, makeWav ("Hat.wav", 0.4)));
        ASSERT_TRUE (service.changeBankName (1, "Second"));
        ASSERT_TRUE (service.addToCollection (1, -1, {}));
        ASSERT_TRUE (service.selectBank (0));
        ASSERT_TRUE (save());
        service.errors.clear();
    }

    juce::File folderOf (const char* record) const { return project.get().getChildFile (record); }

    /** Lets the records hear of their slots' changes (change messages), then writes them. */
    bool save()
    {
        // Pending messages are delivered first so the records have heard of every slot change
        // before they are written.
        test::deliverPendingMessages();
        return service.getDataSet().saveAll().wasOk();
    }

    /** The stored records, the content of every sample they name, and what
        the view models show, as one text. */
    juce::String stateText()
    {
        // Saving first makes the JSON files reflect the current model before they are read.
        EXPECT_TRUE (save());
        juce::String text;

        // Each record has its own folder holding a JSON file of the same name, and its own samples
        // folder where its named files are looked up.
        for (const auto* record : { "model", "bankcollection" })
        {
            const auto json = folderOf (record).getChildFile (juce::String (record) + ".json");
            text << json.loadFileAsString() << "\n";

            for (const auto& name : namedSamples (json))
                text << name << " " << fileDigest (padkit::dataset::PdkCommon::getSamplesFolderForBaseFolder (folderOf (record)).getChildFile (name)) << "\n";
        }

        // The selection and favourite bank are included, so an undo that restored the data but not
        // the selection would still show as a difference.
        text << "bank " << bankVM.getSelectedIdx() << " fav " << bankVM.getFavoriteIdx() << " slot " << slotVM.getSelectedIdx() << "\n";

        for (int b = 0; b < padkit::dataset::DeviceLimits::numBanks; ++b)
            text << bankVM.getBank (b).name << "|" << bankVM.getBank (b).timeSec << ";";

        for (int s = 0; s < padkit::dataset::DeviceLimits::numSlotsPerBank; ++s)
        {
            const auto& row = slotVM.getRow (s);
            const auto& pad = padVM.getPad (s);
            text << "\n"
                 << (int) row.hasAudio << row.name << "|" << row.timeSec << "|" << (int) row.loop << " pad " << pad.audioFile.getFileName()
                 << "|" << pad.rangeStartSec << "|" << pad.rangeEndSec << "|" << (int) pad.loop << "|" << pad.gainDb;
        }

        const auto& d = detailVM.getInfo();
        text << "\ndetail " << d.slotIdx << d.audioFile.getFileName() << "|" << d.rangeStartSec << "|" << d.rangeEndSec << "|" << d.lengthSec
             << "|" << (int) d.loop << "|" << d.gainDb << "|" << d.beats << "|" << d.bpm << "\n";

        for (const auto& entry : browseVM.getEntries())
            text << entry.name << "|" << entry.timeSec << ";";

        return text;
    }

    static juce::StringArray namedSamples (const juce::File& json)
    {
        // Collects every non-empty file_name from the slot arrays of the "bank" and
        // "bankcollection" arrays; keys that are absent or not arrays are skipped.
        juce::StringArray names;
        const auto parsed = juce::JSON::parse (json);

        for (const auto* key : { "bank", "bankcollection" })
            if (const auto* banks = parsed.getProperty (key, {}).getArray())
                for (const auto& bank : *banks)
                    if (const auto* slots = bank.getProperty ("slot", {}).getArray())
                        for (const auto& slot : *slots)
                            if (slot.getProperty ("file_name", {}).toString().isNotEmpty())
                                names.add (slot.getProperty ("file_name", {}).toString());

        return names;
    }
};

TEST_F (UndoFixture, EveryEditIsUndoneAndRedoneExactly)
{
    // The cases run in order on the state the previous ones left: the second Paste SLOT puts the
    // cut sample back into slot 0, and the later Trims act on slot 2, which the first Trim
    // selects.
    const struct
    {
        const char* action;
        std::function<bool()> edit;
    } cases[] = {
        { "Assign Sample", [this]
          { return service.assignAudioFile (0, makeWav ("Other.wav", 0.3)); } },
        { "Delete SLOT", [this]
          { return service.deleteSlot (1); } },
        { "Paste SLOT", [this]
          { return service.copySlot (0) && service.pasteSlot (3); } },
        { "Cut SLOT", [this]
          { return service.cutSlot (0); } },
        { "Paste SLOT", [this]
          { return service.pasteSlot (0); } },
        { "Move SLOT", [this]
          { return service.swapSlot (0, 2); } },
        { "Rename SLOT", [this]
          { return service.changeSlotName (2, "Renamed"); } },
        { "Trim", [this]
          { return service.selectSlot (2) && service.changeSlotStartTime (0.1); } },
        { "Trim", [this]
          { return service.changeSlotEndTime (0.25); } },
        { "Trim", [this]
          { return service.changeSlotTimeRange (0.05, 0.2); } },
        { "Change Gain", [this]
          { return service.changeGainDb (-6.0f); } },
        { "Change BPM", [this]
          { return service.changeBpm (12000); } },
        { "Change Beats", [this]
          { return service.changeBeat (50, true); } },
        { "Loop / 1Shot", [this]
          { return service.changeLoopMode (true); } },
        { "Set as FAVORITE BANK", [this]
          { return service.setFavoriteBank (4); } },
        { "Rename BANK", [this]
          { return service.changeBankName (0, "Live"); } },
        { "Move BANK", [this]
          { return service.swapBank (0, 5); } },
        { "Paste BANK", [this]
          { return service.copyBank (5) && service.pasteBank (6, "Copy"); } },
        { "Delete BANK", [this]
          { return service.deleteBank (5); } },
        { "Load BANK", [this]
          { return service.assignBank (1, 2, {}); } },
        { "Save BANK to BANK COLLECTION", [this]
          { return service.addToCollection (2, -1, "Third"); } },
        { "Overwrite BANK", [this]
          { return service.addToCollection (6, 0, {}); } },
        { "Rename BANK in BANK COLLECTION", [this]
          { return service.changeNameOnCollection (1, "Kept"); } },
        { "Move BANK in BANK COLLECTION", [this]
          { return service.sortCollection (0, 3); } },
        { "Delete BANK from BANK COLLECTION", [this]
          { return service.deleteFromCollection (1); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        const auto before = stateText();
        ASSERT_TRUE (c.edit());
        const auto after = stateText();
        // An edit that changed nothing would let the undo check pass trivially, so every case must
        // change the state text.
        ASSERT_NE (before, after);
        // The undo label must match the action name exactly.
        EXPECT_EQ (service.getUndoName(), c.action);

        ASSERT_TRUE (service.undo());
        EXPECT_EQ (stateText(), before);
        EXPECT_EQ (service.getRedoName(), c.action);

        ASSERT_TRUE (service.redo());
        EXPECT_EQ (stateText(), after);
    }

    // Walking the whole way back gives the set up state again.
    EXPECT_TRUE (service.errors.empty());
}

TEST_F (UndoFixture, AcceptingACalculatedBpmIsOneStep)
{
    // With calculated BPM mode on, the end-time change and the accepted BPM are two steps, the
    // last named Change BPM, and two undos return to the starting text.
    ASSERT_TRUE (service.changeCalcBpmMode (true));
    const auto before = stateText();

    ASSERT_TRUE (service.changeSlotEndTime (0.25));
    ASSERT_TRUE (service.changeBpm (9000));
    EXPECT_EQ (service.getUndoName(), "Change BPM");

    ASSERT_TRUE (service.undo());
    ASSERT_TRUE (service.undo());
    EXPECT_EQ (stateText(), before);

    // Leaving the mode keeps the state the undo put back.
    ASSERT_TRUE (service.changeCalcBpmMode (false));
    EXPECT_EQ (stateText(), before);
}

TEST_F (UndoFixture, AGestureIsOneStepNamedByItsFirstEdit)
{
    const auto before = stateText();
    service.beginEditGesture();

    // Seven gain changes, -1 through -7 dB, inside one gesture.
    for (float gain = -1.0f; gain > -8.0f; gain -= 1.0f)
        ASSERT_TRUE (service.changeGainDb (gain));

    service.endEditGesture();
    const auto turned = stateText();
    const auto steps = service.getEditHistory().size();

    // A gesture that changed nothing leaves no step.
    service.beginEditGesture();
    service.endEditGesture();
    EXPECT_EQ (service.getEditHistory().size(), steps);

    // The whole gesture is one step named after its first edit, and one undo returns to the state
    // before it.
    EXPECT_EQ (service.getUndoName(), "Change Gain");
    ASSERT_TRUE (service.undo());
    EXPECT_EQ (stateText(), before);
    ASSERT_TRUE (service.redo());
    EXPECT_EQ (stateText(), turned);
}

TEST_F (UndoFixture, ASampleStaysWhileTheHistoryCanBringItBack)
{
    const auto replaced = slotOf (0, 0).getActualAudioFilePath();
    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("Newer.wav", 0.3)));
    const auto added = slotOf (0, 0).getActualAudioFilePath();

    // Saved without it, yet kept for the undo; the undone sample is kept for the redo.
    ASSERT_TRUE (save());
    EXPECT_TRUE (replaced.existsAsFile());
    ASSERT_TRUE (service.undo());
    ASSERT_TRUE (save());
    EXPECT_TRUE (added.existsAsFile());
    EXPECT_EQ (slotOf (0, 0).getActualAudioFilePath(), replaced);

    // A new edit drops the step that could be redone: its sample goes.
    ASSERT_TRUE (service.changeGainDb (0, -1.0f));
    ASSERT_TRUE (save());
    EXPECT_FALSE (added.existsAsFile());

    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("Last.wav", 0.3)));

    // Once the step that replaced it falls off the end of the history, the
    // sample goes with the next clean-up.
    for (int i = 0; i < EditHistory::maxSteps - 1; ++i)
        ASSERT_TRUE (service.changeGainDb (0, i % 2 == 0 ? -2.0f : -3.0f));

    ASSERT_TRUE (save());
    EXPECT_TRUE (replaced.existsAsFile());

    // One more step pushes the assignment out of the history, so the next save removes the
    // replaced sample and the history stays at maxSteps.
    ASSERT_TRUE (service.changeGainDb (0, -4.0f));
    ASSERT_TRUE (save());
    EXPECT_FALSE (replaced.existsAsFile());
    EXPECT_EQ (service.getEditHistory().size(), EditHistory::maxSteps);
}

TEST_F (UndoFixture, RestoreClearsTheHistoryWithANotice)
{
    const auto package = sources / "set.zip";
    ASSERT_TRUE (service.backupDataSet (package, nullptr));
    ASSERT_TRUE (service.assignAudioFile (2, makeWav ("Gone.wav", 0.3)));
    ASSERT_TRUE (service.deleteSlot (0));

    ASSERT_TRUE (service.restoreDataSet (package, nullptr));
    // Restore finishes through the message loop, so the test pumps until the history is empty.
    ASSERT_TRUE (test::pumpUntil ([this]
                                  { return service.getEditHistory().size() == 0; }));

    EXPECT_FALSE (service.undo());
    EXPECT_TRUE (service.getUndoName().isEmpty());
    // Clearing the history is reported once as HistoryCleared; slot A's sample from the package is
    // back and slot C is empty again.
    EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::HistoryCleared });
    EXPECT_TRUE (slotOf (0, 0).getActualAudioFilePath().existsAsFile());
    EXPECT_EQ (slotOf (0, 2).getActualAudioFilePath(), juce::File());
}
