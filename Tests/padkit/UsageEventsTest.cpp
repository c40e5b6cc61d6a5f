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
    test::ScopedTempDir drive;
    ASSERT_TRUE (service.exportBanks (drive.get(), nullptr));
    test::pumpFor (50);
    common::UsageLogger::appWillShutdown (0, "en");

    juce::int64 consumed = 0;
    juce::Array<juce::var> records;
    for (const auto& text : common::CryptoFile::getInstance()->readRecords (common::AppConstants::getLogDir().getChildFile ("$session"), consumed))
        if (const auto r = juce::JSON::parse (text); r["action"] == "Action")
            records.add (r);

    ASSERT_EQ (records.size(), 6);
    EXPECT_EQ (records[0]["name"].toString() + records[0]["str1"].toString() + records[0]["str2"].toString(), "File InfoUSERWAV");
    EXPECT_EQ (records[2]["name"].toString() + records[2]["str1"].toString(), "SLOT Info1-1");
    EXPECT_FALSE (records[2].hasProperty ("str2"));
    EXPECT_EQ (records[3]["str1"].toString(), "1-3");
    EXPECT_TRUE (records[3]["str2"] == "LOOP" || records[3]["str2"] == "1SHOT");
    EXPECT_NEAR ((double) records[3]["value1"], 2.0, 0.01);
    EXPECT_EQ (records[4]["name"].toString() + records[4]["str1"].toString(), "BANK Info1");
    EXPECT_NEAR ((double) records[4]["value1"], 3.0, 0.01);
    EXPECT_EQ ((int) records[4]["value2"], 2);
    EXPECT_EQ (records[5]["name"].toString(), "General");
    EXPECT_EQ ((int) records[5]["value1"], 1);
    EXPECT_EQ ((int) records[5]["value2"], 1); // the first bank is the favourite of a new set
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
