/*
 * Drives slot, bank and collection editing through the service and checks the stored model
 * together with what the pad, slot, detail, bank and browse view models show. EditFixture gives
 * each test a selected slot holding 12 s of audio stored at 96 kHz. It also empties errors and the
 * event log, so each expectation sees only that test's own calls. Lengths are compared in frames
 * through frames(), so whole-frame counts stand in for seconds. Refused calls return false, and
 * where the user is to be told, they also add an ErrorCode to service.errors and subject text to
 * service.subjects.
 */
#include "ServiceFixture.h"
#include "padkit/ui/DialogHelper.h"

using padkit::dataset::DeviceLimits;
using test::ErrorCode;
using test::ServiceFixture;

namespace
{
// This is the rate of the slot's stored WAV, and frames() turns seconds into sample counts with
// it.
constexpr double rate = 96000.0;

// The product is truncated: 0.01 s gives 960 frames and 12 s gives 1152000.
juce::int64 frames (double seconds) { return (juce::int64) (seconds * rate); }
} // namespace

/** Slot C of bank 1 holds 12 s of audio and is selected. */
struct EditFixture : ServiceFixture
{
    padkit::dataset::PdkSlot* slot = nullptr;

    void SetUp() override
    {
        ServiceFixture::SetUp();
        // Index 2 is slot C, and slotOf(0, 2) points at it in the first bank; makeWav writes a 12
        // s source.
        ASSERT_TRUE (service.assignAudioFile (2, makeWav ("Beat.wav", 12.0)));
        slot = &slotOf (0, 2);
        ASSERT_EQ (slot->getAudioFileProps().lengthInSamples, frames (12.0));
        // The setup's assignment is erased from errors and log so that tests start clean.
        service.errors.clear();
        log.clear();
    }

    // This is the current range length in seconds at the stored rate.
    double lengthSec() const { return (double) slot->getSampleRange().getLength() / rate; }
    // This is the beat count as the detail view model displays it.
    double beatsShown() const { return detailVM.getBeatValue(); }
};

TEST_F (EditFixture, BpmAndGainAreHeldWithinTheirLimits)
{
    // Through the service, a negative BPM is raised to the minimum, whereas the slot setter alone
    // stores 0 for it. 4005 and 12000 lie in range and are kept.
    const std::pair<int, int> bpmCases[] = { { DeviceLimits::minBpmX100 - 1, DeviceLimits::minBpmX100 }, { DeviceLimits::maxBpmX100 + 1, DeviceLimits::maxBpmX100 }, { 4005, 4005 }, { 12000, 12000 }, { -5, DeviceLimits::minBpmX100 } };

    for (const auto& [in, stored] : bpmCases)
    {
        ASSERT_TRUE (service.changeBpm (2, in));
        EXPECT_EQ (slot->getBpmX100(), stored) << in;
    }

    // A NaN gain is stored as the maximum. Each change must reach the slot and both view models
    // alike.
    const std::pair<float, float> gainCases[] = { { 12.0f, DeviceLimits::maxGainDb }, { -30.0f, DeviceLimits::minGainDb }, { -3.5f, -3.5f }, { std::nanf (""), DeviceLimits::maxGainDb } };

    for (const auto& [in, stored] : gainCases)
    {
        ASSERT_TRUE (service.changeGainDb (in));
        EXPECT_FLOAT_EQ (slot->getGainDb(), stored);
        EXPECT_FLOAT_EQ (padVM.getPad (2).gainDb, stored);
        EXPECT_FLOAT_EQ (detailVM.getInfo().gainDb, stored);
    }
}

TEST_F (EditFixture, BeatsMoveTheEndOfTheRange)
{
    // At 120 BPM a beat lasts 0.5 s, which the expected lengths below are based on.
    ASSERT_TRUE (service.changeBpm (12000));

    // beatX100 is the beat count times 100, so 400 means 4 beats.
    const struct
    {
        int beatX100;
        double expectedLength;
        double expectedBeats;
    } cases[] = {
        { 400, 2.0, 4.0 },    // 120 BPM, 4 beats: 2000 ms
        { 1, 0.01, 0.02 },    // 5 ms is below the minimum: 10 ms, shown as 0.02 beats
        { 4000, 12.0, 24.0 }, // 20 s does not fit: the end stops at the audio's end
    };

    for (const auto& c : cases)
    {
        // The start is reset to 0 in every round so that the end follows from the beat count
        // alone.
        ASSERT_TRUE (service.changeSlotStartTime (0.0));
        ASSERT_TRUE (service.changeBeat (c.beatX100, false));
        EXPECT_NEAR (lengthSec(), c.expectedLength, 1e-9) << c.beatX100;
        EXPECT_NEAR (beatsShown(), c.expectedBeats, 1e-9) << c.beatX100;
        // The pad and the slot list must report the new end and length as well.
        EXPECT_NEAR (padVM.getPad (2).rangeEndSec, c.expectedLength, 1e-9);
        EXPECT_NEAR (slotVM.getRow (2).timeSec, c.expectedLength, 1e-9);
    }

    // A slot without a BPM gets the minimum range and a beat count of 0.
    ASSERT_TRUE (service.assignAudioFile (3, makeWav ("NoBpm.wav", 1.0)));
    // The service holds 0 at 40.00 BPM, so the slot's own setter, which keeps 0, is used to make a
    // slot without a BPM.
    ASSERT_TRUE (service.changeBpm (0)); // held at 40.00
    slotOf (0, 3).setBpmX100 (0);
    // Without a BPM, 4 beats have no duration, so the length falls to minAudioSec and the shown
    // beat count to 0.
    ASSERT_TRUE (service.changeBeat (400, false));
    EXPECT_EQ (slotOf (0, 3).getSampleRange().getLength(), frames (DeviceLimits::minAudioSec));
    EXPECT_EQ (beatsShown(), 0.0);
}

TEST_F (EditFixture, InvalidBeatCountsAreReportedOnlyWhenAsked)
{
    // A beat count of 1 (0.01 beats) halves to 0, and that is reported as BeatsRequired.
    detailVM.invokeHalfBeatCmd (1); // half of 0.01 beats truncates to 0
    EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::BeatsRequired });

    service.errors.clear();
    // A direct change to 0 beats is accepted silently and simply shows 0.
    detailVM.invokeChangeBeatCmd (0);
    EXPECT_TRUE (service.errors.empty());
    EXPECT_EQ (beatsShown(), 0.0);

    // In the BPM-calculation mode, a calculation from 0 beats is refused with the same error.
    ASSERT_TRUE (service.changeCalcBpmMode (true));
    EXPECT_FALSE (service.calcBpm (0));
    EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::BeatsRequired });
}

TEST_F (EditFixture, StartAndEndKeepTheMinimumLengthAndStayInsideTheAudio)
{
    ASSERT_TRUE (service.changeSlotTimeRange (1.0, 3.0));
    EXPECT_EQ (slot->getSampleRange(), juce::Range<juce::int64> (frames (1.0), frames (3.0)));

    // A start requested after the end lands 10 ms before the end.
    ASSERT_TRUE (service.changeSlotStartTime (5.0));
    // 5 s lies past the 3 s end, so the start is placed minAudioSec before the end: 3.00 - 0.01 =
    // 2.99 s, 287040 frames.
    EXPECT_EQ (slot->getSampleRange().getStart(), frames (3.0) - frames (DeviceLimits::minAudioSec));
    EXPECT_NEAR (padVM.getPad (2).rangeStartSec, 2.99, 1e-9);

    // Requests outside 0..12 s are refused outright and leave the range as it was.
    EXPECT_FALSE (service.changeSlotStartTime (-0.5));
    EXPECT_FALSE (service.changeSlotEndTime (12.5));
    EXPECT_FALSE (service.changeSlotTimeRange (-1.0, 2.0));
    EXPECT_EQ (slot->getSampleRange().getEnd(), frames (3.0));

    // A range shorter than 10 ms at the very end moves its start back.
    ASSERT_TRUE (service.changeSlotTimeRange (12.0, 12.0));
    // 12..12 s would be empty at the audio's end, so the start moves back 10 ms to 11.99 s,
    // 1151040 frames.
    EXPECT_EQ (slot->getSampleRange(), juce::Range<juce::int64> (frames (11.99), frames (12.0)));
}

TEST_F (EditFixture, CalcBpmModeComputesLimitsAndRestores)
{
    // The test sets 90 BPM and a range of 0..2 s. changeBeat(400) then moves the end to 4 beats at
    // 90 BPM, about 2.67 s, so the range is set back to 0..2 s before bpmBefore is taken.
    ASSERT_TRUE (service.changeBpm (9000));
    ASSERT_TRUE (service.changeSlotTimeRange (0.0, 2.0));
    ASSERT_TRUE (service.changeBeat (400, false));
    ASSERT_TRUE (service.changeSlotTimeRange (0.0, 2.0));
    const auto bpmBefore = slot->getBpmX100();

    EXPECT_FALSE (service.calcBpm (400)) << "only in the calculation mode";
    ASSERT_TRUE (service.changeCalcBpmMode (true));
    // Inside the mode, the beat count is what the BPM is computed from.
    ASSERT_TRUE (service.changeBeat (400, false));

    // 4 beats over 2 s give 4 * 60 / 2 = 120 BPM, logged as 12000.
    ASSERT_TRUE (service.calcBpm (400));
    EXPECT_EQ (log.lastCalcBpm, 12000);

    // 4 beats over 10 s would be 24 BPM, under the 40 BPM minimum. The end is therefore pulled
    // back to 4 * 60 / 40 = 6 s, and the result is 4000.
    ASSERT_TRUE (service.changeSlotEndTime (10.0));
    ASSERT_TRUE (service.calcBpm (400));
    EXPECT_NEAR (lengthSec(), 6.0, 1e-9) << "4 beats at 40 BPM is the longest range allowed";
    EXPECT_EQ (log.lastCalcBpm, 4000);

    // Shortening so that 4 beats would pass 999.99 BPM stops at 0.240 s.
    ASSERT_TRUE (service.changeSlotEndTime (0.1));
    // 4 * 60 / 999.99 s is about 0.2400024 s, which at 96 kHz comes to 23040 frames, exactly 0.240
    // s.
    EXPECT_NEAR (lengthSec(), 0.240, 1e-9);
    EXPECT_EQ (slot->getBpmX100(), bpmBefore) << "range edits in the mode do not store a BPM";

    // Leaving the mode puts back the range and BPM of the moment it was entered.
    ASSERT_TRUE (service.changeCalcBpmMode (false));
    // BPMs computed in the mode were only logged, so the snapshot taken on entry is what returns.
    EXPECT_EQ (slot->getSampleRange(), juce::Range<juce::int64> (0, frames (2.0)));
    EXPECT_EQ (slot->getBpmX100(), bpmBefore);
    EXPECT_NEAR (slotVM.getRow (2).timeSec, 2.0, 1e-9);

    // Accepting a BPM in the mode keeps it, with the range of that moment.
    ASSERT_TRUE (service.changeCalcBpmMode (true));
    // changeBpm inside the mode accepts a BPM and records the range of that moment (0..3 s). The
    // later end change to 4 s is discarded when the mode is left.
    ASSERT_TRUE (service.changeSlotTimeRange (0.0, 3.0));
    ASSERT_TRUE (service.changeBpm (8000));
    ASSERT_TRUE (service.changeSlotEndTime (4.0));
    ASSERT_TRUE (service.changeCalcBpmMode (false));
    EXPECT_EQ (slot->getBpmX100(), 8000);
    EXPECT_EQ (slot->getSampleRange(), juce::Range<juce::int64> (0, frames (3.0)));
}

//==============================================================================
TEST_F (EditFixture, SavingToTheCollectionChecksSixteenSecondsAndTheLimitOfOneHundred)
{
    // Slot D gets one second more than maxBankTimeSec. Slot C is then shrunk to minAudioSec so it
    // adds just 10 ms to the bank total.
    ASSERT_TRUE (service.assignAudioFile (3, makeWav ("Long.wav", DeviceLimits::maxBankTimeSec + 1.0)));
    ASSERT_TRUE (service.changeSlotTimeRange (2, 0.0, 0.0)); // slot C down to 10 ms
    auto& longSlot = slotOf (0, 3);

    // Slot D's range plus slot C's 10 ms totals maxBankTimeSec + 0.001 s, one millisecond over the
    // limit.
    longSlot.setSampleRange ({ 0, frames (DeviceLimits::maxBankTimeSec + 0.001) - frames (DeviceLimits::minAudioSec) });
    modelBank (0).setBankName ("Live Set");
    // A target index of -1 adds a new entry. An over-long bank is refused and the collection stays
    // empty.
    EXPECT_FALSE (service.addToCollection (0, -1, {}));
    EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::BankTooLong });
    // The subject names the bank by its one-based number and, when it has one, its quoted name.
    EXPECT_EQ (service.subjects, juce::StringArray ("Over 16 seconds: BANK 1 \"Live Set\""));
    EXPECT_EQ (service.getDataSet().getBankCollection()->size(), 0);
    modelBank (0).setBankName ({});

    // A total of exactly maxBankTimeSec is accepted.
    longSlot.setSampleRange ({ 0, frames (DeviceLimits::maxBankTimeSec) - frames (DeviceLimits::minAudioSec) });
    service.errors.clear();
    ASSERT_TRUE (service.addToCollection (0, -1, "Saved"));
    EXPECT_TRUE (service.errors.empty());
    auto& collection = *service.getDataSet().getBankCollection();
    EXPECT_EQ (collection[0]->getBankName(), "Saved");
    // The name argument labels only the saved entry, and adding to the collection selects that
    // entry.
    EXPECT_EQ (modelBank (0).getBankName(), "") << "the device bank keeps its own name";
    EXPECT_TRUE (log.contains ("collectionSelected 0"));

    // Fill up to 99 with empty banks: the 100th is accepted, the 101st refused.
    while (collection.size() < 99)
        ASSERT_TRUE (service.addToCollection (5, -1, {}));

    // This add makes 100 entries (maxCollectionBanks) and is accepted; the next one is refused
    // with CollectionFull.
    ASSERT_TRUE (service.addToCollection (5, -1, {}));
    service.errors.clear();
    EXPECT_FALSE (service.addToCollection (5, -1, {}));
    EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::CollectionFull });

    // Overwriting keeps the size and selects the entry.
    modelBank (5).setBankName ("Five");
    // A real index overwrites that entry instead of adding, so a full collection can still be
    // updated.
    ASSERT_TRUE (service.addToCollection (5, 3, {}));
    EXPECT_EQ (collection.size(), DeviceLimits::maxCollectionBanks);
    EXPECT_EQ (collection[3]->getBankName(), "Five");
    EXPECT_EQ (browseVM.getEntries()[3].name, "Five");
}

TEST_F (ServiceFixture, CollectionReorderingUsesGapPositions)
{
    for (int i = 0; i < 5; ++i)
    {
        modelBank (i).setBankName ("B" + juce::String (i));
        ASSERT_TRUE (service.addToCollection (i, -1, {}));
    }

    // Joins the browse view's entry names into one comma-separated string for compact comparisons.
    const auto names = [this]
    {
        juce::StringArray result;
        for (const auto& e : browseVM.getEntries())
            result.add (e.name);
        return result.joinIntoString (",");
    };

    // The second argument is a gap index from 0 to size. The gaps on either side of an entry leave
    // it in place and are refused, as are entry 5 and gap 6 with five entries.
    EXPECT_FALSE (service.sortCollection (2, 3));
    EXPECT_FALSE (service.sortCollection (2, 2));
    EXPECT_FALSE (service.sortCollection (5, 0));
    EXPECT_FALSE (service.sortCollection (0, 6));

    log.clear();
    // B0 dropped into gap 3 lands before B3, giving B1,B2,B0,B3,B4. Entries 0 to 2 are reported
    // changed, and the moved entry, now at 2, is selected.
    ASSERT_TRUE (service.sortCollection (0, 3));
    EXPECT_EQ (names(), "B1,B2,B0,B3,B4");
    EXPECT_EQ (log.events, (std::vector<std::string>{ "collectionChanged 0", "collectionChanged 1", "collectionChanged 2", "collectionSelected 2" }));

    // Gap 0 is the front, and gap 5 further down is after the last entry.
    ASSERT_TRUE (service.sortCollection (3, 0));
    EXPECT_EQ (names(), "B3,B1,B2,B0,B4");
    ASSERT_TRUE (service.sortCollection (0, 5));
    EXPECT_EQ (names(), "B1,B2,B0,B4,B3");

    // Deleting index 1 removes B2.
    ASSERT_TRUE (service.deleteFromCollection (1));
    EXPECT_EQ (names(), "B1,B0,B4,B3");
    EXPECT_EQ (service.getDataSet().getBankCollection()->size(), 4);
}

TEST_F (ServiceFixture, BankOperationsKeepTheFavouriteOnItsPosition)
{
    // Slot 0 of the first bank gets audio so that a bank loaded later visibly holds it.
    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("Five.wav", 0.2)));
    modelBank (0).setBankName ("Zero");
    modelBank (5).setBankName ("Five");
    ASSERT_TRUE (service.setFavoriteBank (0));

    // The names swap but the favourite stays on position 0, while the selection follows to bank 5.
    ASSERT_TRUE (service.swapBank (0, 5));
    EXPECT_EQ (modelBank (0).getBankName(), "Five");
    EXPECT_EQ (modelBank (5).getBankName(), "Zero");
    EXPECT_EQ (service.getDataSet().getModel()->getFavoriteIndex(), 0);
    EXPECT_EQ (bankVM.getFavoriteIdx(), 0);
    EXPECT_EQ (bankVM.getSelectedIdx(), 5);
    // numBanks is one past the last valid bank index.
    EXPECT_FALSE (service.swapBank (0, DeviceLimits::numBanks));
    EXPECT_FALSE (service.setFavoriteBank (-1));

    // Load a saved bank: an empty name takes the saved one, a given name wins.
    ASSERT_TRUE (service.addToCollection (5, -1, {}));
    // Collection entry 0 is the "Zero" bank with its audio, saved from bank 5 after the swap.
    ASSERT_TRUE (service.assignBank (0, 7, {}));
    EXPECT_EQ (modelBank (7).getBankName(), "Zero");
    EXPECT_EQ (bankVM.getSelectedIdx(), 7);
    EXPECT_TRUE (slotVM.getRow (0).hasAudio);
    ASSERT_TRUE (service.assignBank (0, 8, "Other"));
    EXPECT_EQ (modelBank (8).getBankName(), "Other");

    // Copy and paste a bank; a bank cannot be pasted from a slot clipboard.
    ASSERT_TRUE (service.copyBank (7));
    // Pasting with an empty name takes the copied bank's name.
    ASSERT_TRUE (service.pasteBank (9, {}));
    EXPECT_EQ (modelBank (9).getBankName(), "Zero");
    // copySlot replaces the bank clipboard, so a bank paste from it fails.
    ASSERT_TRUE (service.copySlot (0));
    EXPECT_FALSE (service.pasteBank (10, {}));

    // Deleting a bank clears its name and removes its slots' WAV files.
    ASSERT_TRUE (service.deleteBank (9));
    EXPECT_EQ (modelBank (9).getBankName(), "");
    EXPECT_FALSE (modelBank (9).getSlotList()[0]->getActualAudioFilePath().existsAsFile());
}

TEST_F (ServiceFixture, ExportRefusesABankOverSixteenSeconds)
{
    // Bank index 6 is shown as BANK 7 in messages.
    ASSERT_TRUE (service.selectBank (6));
    ASSERT_TRUE (service.assignAudioFile (3, makeWav ("Long.wav", DeviceLimits::maxBankTimeSec + 0.5)));
    test::ScopedTempDir drive;
    service.errors.clear();

    // The length check comes before any writing, so the drive folder stays empty.
    EXPECT_FALSE (service.exportBanks (drive.get(), nullptr));
    EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::BankTooLong });
    EXPECT_EQ (drive.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing is written";

    // Every bank over the limit is named, before a drive is asked for.
    ASSERT_TRUE (service.selectBank (11));
    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("Long2.wav", DeviceLimits::maxBankTimeSec + 0.5)));
    ASSERT_TRUE (service.changeBankName (11, "Outro"));
    service.errors.clear();
    service.subjects.clear();
    // Every bank is checked before a drive is chosen, and each one over the limit appears in one
    // subject in bank order, with its name quoted if set. No alert for drive selection is opened.
    EXPECT_FALSE (service.showExportDialog());
    EXPECT_EQ (errorCodes(), std::vector<ErrorCode>{ ErrorCode::BankTooLong });
    EXPECT_EQ (service.subjects, juce::StringArray ("Over 16 seconds: BANK 7, BANK 12 \"Outro\""));
    EXPECT_EQ (padkit::ui::DialogHelper::getCurrentAlert(), nullptr) << "no drive selection";
}
