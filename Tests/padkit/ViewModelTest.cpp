/*
 * Tests the view models the fixture holds for browsing, banks, slots, pads and slot detail,
 * driving them through their update calls. The fixture's log collects the notifications as text,
 * and lastDetail holds the last slot detail sent. Together they let each test check both the state
 * a view model keeps and what it announced; the final argument of each update decides whether it
 * announces at all. In debug builds a command run on another thread must trip the thread rule in
 * both the command and the service context.
 */
#include "ServiceFixture.h"
#include "common/ThreadRules.h"
#include "padkit/bank/SelectBankCmd.h"

#include <mutex>
#include <thread>

using test::ServiceFixture;

TEST_F (ServiceFixture, BrowseEntriesAppendReplaceAndRemove)
{
    auto& collection = *service.getDataSet().getBankCollection();

    // This appends five copies of bank 0 named E0 to E4, in that order.
    for (int i = 0; i < 5; ++i)
    {
        modelBank (0).setBankName ("E" + juce::String (i));
        ASSERT_TRUE (service.addToCollection (0, -1, {}));
    }

    log.clear();
    // A null entry at index 2 removes E2, leaving four entries with E3 at index 2. The whole list
    // is announced as loaded.
    browseVM.updateCollection (nullptr, 2, true);
    EXPECT_EQ (browseVM.getEntries().size(), 4u);
    EXPECT_EQ (browseVM.getEntries()[2].name, "E3");
    EXPECT_EQ (log.events, std::vector<std::string>{ "collectionLoaded 4" });

    log.clear();
    // With four entries, index 7 and index -1 are out of range. Removing at index 4 is out of
    // range too.
    browseVM.updateCollection (collection[0].get(), 7, true);
    browseVM.updateCollection (collection[0].get(), -1, true);
    browseVM.updateCollection (nullptr, 4, true);
    EXPECT_TRUE (log.events.empty()) << "out-of-range updates change nothing";

    // An index equal to the count appends the entry and reports the list as loaded with five.
    browseVM.updateCollection (collection[0].get(), 4, true);
    EXPECT_EQ (log.events, std::vector<std::string>{ "collectionLoaded 5" });

    log.clear();
    // An index inside the list replaces that entry with E0 and announces only the change at 1.
    browseVM.updateCollection (collection[0].get(), 1, true);
    EXPECT_EQ (log.events, std::vector<std::string>{ "collectionChanged 1" });
    EXPECT_EQ (browseVM.getEntries()[1].name, "E0");
}

TEST_F (ServiceFixture, OutOfRangeIndicesAreIgnoredByEveryViewModel)
{
    // Each call names an index outside what its view model holds. Nothing may change or be
    // announced, and both selections stay at 0.
    bankVM.updateSelectedIdx (20, true);
    bankVM.updateFavoriteIdx (-1, true);
    bankVM.updateBankName ("x", padkit::dataset::DeviceLimits::numBanks, true);
    slotVM.updateSelectedIdx (4, true);
    slotVM.updateLoopMode (true, -1, true);
    padVM.updateGain (1.0f, 4, true);

    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (bankVM.getSelectedIdx(), 0);
    EXPECT_EQ (slotVM.getSelectedIdx(), 0);
}

TEST_F (ServiceFixture, RangesNeverCross)
{
    // The end is set without a notification. The start of 5 then lies past it, so the end is
    // dragged to 5 too, and only the start is announced.
    padVM.updateRangeEnd (3.0, 1, false);
    padVM.updateRangeStart (5.0, 1, true);
    EXPECT_EQ (padVM.getPad (1).rangeStartSec, 5.0);
    EXPECT_EQ (padVM.getPad (1).rangeEndSec, 5.0);
    EXPECT_EQ (log.events, std::vector<std::string>{ "padStart 1" });

    // Here the end moves below the start, so the start is pulled down to 1.
    detailVM.updateRangeStart (2.0, false);
    detailVM.updateRangeEnd (1.0, true);
    EXPECT_EQ (detailVM.getInfo().rangeStartSec, 1.0);
    EXPECT_EQ (detailVM.getInfo().rangeEndSec, 1.0);
}

TEST_F (ServiceFixture, CalcBpmModeFlagIsSilentAndResetByTheNextSlot)
{
    // Turning the mode on announces nothing, even with notification requested.
    detailVM.updateCalcBpmMode (true, true);
    EXPECT_TRUE (log.events.empty());
    EXPECT_TRUE (detailVM.getInfo().calcBpmMode);

    // An empty slot (no audio, sample rate 0) shows zero length and range.
    detailVM.updateSlotDetail (1, slotOf (0, 1), false, true);
    EXPECT_FALSE (log.lastDetail.calcBpmMode);
    EXPECT_EQ (log.lastDetail.slotIdx, 1);
    EXPECT_EQ (log.lastDetail.lengthSec, 0.0);
    EXPECT_EQ (log.lastDetail.rangeEndSec, 0.0);
    EXPECT_EQ (slotVM.getRow (1).timeSec, 0.0);
}

#if JUCE_DEBUG
namespace
{
// The handler adds entries on the worker thread while the test reads them on this one, so both
// sides take this lock.
std::mutex violationsLock;
juce::StringArray violations;
} // namespace

// The previous handler is put back after the join, so later tests see the usual handling.
TEST_F (ServiceFixture, AnEditOffTheMessageThreadBreaksTheThreadRule)
{
    // An index outside the device set, so the stray call changes nothing.
    const auto previous = common::ThreadRules::setViolationHandler ([] (const char* file, int)
                                                                    {
        const std::lock_guard<std::mutex> sl (violationsLock);
        violations.add (juce::File (file).getFileName()); });
    std::thread ([this]
                 { padkit::bank::SelectBankCmd (service, padkit::dataset::DeviceLimits::numBanks).execute(); })
        .join();
    common::ThreadRules::setViolationHandler (previous);

    const std::lock_guard<std::mutex> sl (violationsLock);
    // The violation is reported both from the command base and from the service context.
    EXPECT_TRUE (violations.contains ("MediatorCommand.h")) << violations.joinIntoString (", ");
    EXPECT_TRUE (violations.contains ("ServiceContext.cpp")) << violations.joinIntoString (", ");
}
#endif
