// The usage events the service records: one per assigned file, and per
// export one per slot, one per bank and the general one, in that order.

#include "ServiceFixture.h"
#include "common/AppConstants.h"
#include "common/CryptoFile.h"
#include "common/UsageLogger.h"
#include "padkit/ExportCmd.h"
#include "padkit/slot_detail/CalcBpmCmd.h"
#include "padkit/slot_detail/ChangeEndTimeCmd.h"
#include "padkit/slot_detail/ChangeSlotTimeRangeCmd.h"
#include "padkit/slot_detail/ChangeStartTimeCmd.h"

using test::ServiceFixture;

TEST_F (ServiceFixture, AssigningAndExportingRecordUsageEvents)
{
    common::UsageLogger::setLogService ({}, {});
    common::UsageLogger::appDidInitialize();
    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("Kick.wav", 1.0)));
    ASSERT_TRUE (service.assignAudioFile (2, makeWav ("Loop.wav", 2.0)));
    ASSERT_TRUE (service.assignAudioFile (3, makeWav ("Hit.wav", 0.5)));
    // Slot 1-3 loops, slot 1-4 stays a one-shot: the export tells them apart.
    ASSERT_TRUE (service.changeBpm (2, 12000));
    ASSERT_TRUE (service.changeLoopMode (2, true));
    test::ScopedTempDir drive;
    ASSERT_TRUE (service.exportBanks (drive.get(), nullptr));
    test::deliverPendingMessages(); // the export posts its events
    common::UsageLogger::appWillShutdown (0, "en");

    juce::int64 consumed = 0;
    juce::Array<juce::var> records;
    for (const auto& text : common::CryptoFile::getInstance()->readRecords (common::AppConstants::getLogDir().getChildFile ("$session"), consumed))
        if (const auto r = juce::JSON::parse (text); r["action"] == "Action")
            records.add (r);

    ASSERT_EQ (records.size(), 8);
    EXPECT_EQ (records[0]["name"].toString() + records[0]["str1"].toString() + records[0]["str2"].toString(), "File InfoUSERWAV");
    EXPECT_EQ (records[3]["name"].toString() + records[3]["str1"].toString(), "SLOT Info1-1");
    EXPECT_FALSE (records[3].hasProperty ("str2")) << "only slots 3 and 4 say loop or one-shot";
    EXPECT_EQ (records[4]["str1"].toString(), "1-3");
    EXPECT_EQ (records[4]["str2"].toString(), "LOOP");
    EXPECT_NEAR ((double) records[4]["value1"], 2.0, 0.01);
    EXPECT_NEAR ((double) records[4]["value3"], 120.0, 0.01);
    EXPECT_EQ (records[5]["str1"].toString(), "1-4");
    EXPECT_EQ (records[5]["str2"].toString(), "1SHOT");
    EXPECT_EQ (records[6]["name"].toString() + records[6]["str1"].toString(), "BANK Info1");
    EXPECT_NEAR ((double) records[6]["value1"], 3.5, 0.01);
    EXPECT_EQ ((int) records[6]["value2"], 3);
    EXPECT_EQ (records[7]["name"].toString(), "General");
    EXPECT_EQ ((int) records[7]["value1"], 1);
    EXPECT_EQ ((int) records[7]["value2"], 1); // the first bank is the favourite of a new set
}

TEST_F (ServiceFixture, CommandsCountOnlyTheUsesThatSucceeded)
{
    using namespace padkit::slot_detail;
    common::UsageLogger::setLogService ({}, {});
    common::UsageLogger::appDidInitialize();
    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("Kick.wav", 1.0)));
    ASSERT_TRUE (service.selectSlot (0));

    // Refused: a negative start, an end beyond the audio, a range from
    // before the start, a BPM outside calculation mode, an export to a drive
    // that is not there.
    ChangeStartTimeCmd (service, -1.0).execute();
    ChangeEndTimeCmd (service, 5.0).execute();
    ChangeSlotTimeRangeCmd (service, -0.5, 0.5).execute();
    CalcBpmCmd (service, 0).execute();
    const auto notADrive = makeWav ("Not a drive.wav", 0.1);
    EXPECT_THROW (padkit::ExportCmd (service, notADrive, nullptr).execute(), std::runtime_error);

    // Done: two adjustments of the length.
    ChangeStartTimeCmd (service, 0.1).execute();
    ChangeEndTimeCmd (service, 0.9).execute();
    test::pumpFor (50);
    common::UsageLogger::appWillShutdown (0, "en");

    juce::int64 consumed = 0;
    juce::StringArray counts;
    for (const auto& text : common::CryptoFile::getInstance()->readRecords (common::AppConstants::getLogDir().getChildFile ("$session"), consumed))
        if (const auto r = juce::JSON::parse (text); r["action"] == "Count")
            counts.add (r["name"].toString() + "=" + r["value1"].toString());

    EXPECT_EQ (counts.joinIntoString ("|"), "Adjust Length=2");
}
