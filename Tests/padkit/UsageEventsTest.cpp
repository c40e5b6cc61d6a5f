// The usage events the service records: one per assigned file, and per
// export one per slot, one per bank and the general one, in that order.

#include "ServiceFixture.h"
#include "common/AppConstants.h"
#include "common/CryptoFile.h"
#include "common/UsageLogger.h"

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
