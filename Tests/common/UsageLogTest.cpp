// A scripted session of the usage log over two runs: records and status
// decipher with the configured key and hold what happened, the start-and-quit
// record spans the runs, and the upload goes to a service on 127.0.0.1 only
// once it is configured.

#include "common/AppConstants.h"
#include "common/AppInfo.h"
#include "common/CryptoFile.h"
#include "common/UsageLogger.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestHelpers.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

using common::UsageLogger;

namespace
{
// Deciphers independently of the code under test, as a reader of the files would.
juce::String decipher (juce::MemoryBlock data)
{
    // BlowFish::decrypt returns the deciphered size, or a negative value on failure; the size is
    // clamped to 0, so a record that fails to decipher becomes an empty string and the EXPECT
    // flags it.
    const juce::String key (common::AppInfo::usageLogFileKey);
    const juce::BlowFish cipher (key.toRawUTF8(), (int) key.getNumBytesAsUTF8());
    const auto size = cipher.decrypt (data.getData(), data.getSize());
    EXPECT_GE (size, 0);
    data.setSize ((size_t) juce::jmax (0, size));
    return data.toString();
}

// The session file is read as a sequence of records, each an int byte count followed by that many
// enciphered bytes, until the stream is exhausted.
juce::Array<juce::var> readSession (const juce::File& file)
{
    juce::Array<juce::var> records;
    juce::MemoryBlock whole;
    file.loadFileAsData (whole);
    juce::MemoryInputStream in (whole, false);

    while (! in.isExhausted())
    {
        const auto count = in.readInt();
        juce::MemoryBlock record;
        EXPECT_EQ (in.readIntoMemoryBlock (record, count), (size_t) count);
        const auto text = decipher (record);
        EXPECT_FALSE (text.containsChar ('\n')) << "records are compact JSON";
        records.add (juce::JSON::parse (text));
    }
    return records;
}

juce::StringArray namesOf (const juce::Array<juce::var>& records)
{
    juce::StringArray names;
    for (const auto& r : records)
        names.add (r["action"].toString() + "/" + r["category"].toString() + "/" + r["name"].toString());
    return names;
}

TEST (UsageLog, TwoScriptedRunsLeaveCompleteDecipherableRecordsAndUploadOnlyWhenConfigured)
{
    test::ScopedProjectDir project;
    test::LoopbackHttpServer server;
    ASSERT_TRUE (server.isListening());
    const auto logDir = common::AppConstants::getLogDir();
    const auto session = logDir.getChildFile ("$session");

    // First run, nothing configured: records stay on disk.
    UsageLogger::setLogService ({}, {});
    // No record for this call appears below, because it comes before appDidInitialize.
    UsageLogger::countMenuImport(); // before initialisation: not counted
    UsageLogger::appDidInitialize();
    // The two calls become a single Count/SLOT/BPM Calc record with value1 2, checked as
    // records[7].
    UsageLogger::countSlotBpmCalc();
    UsageLogger::countSlotBpmCalc();
    UsageLogger::countMenuExport();
    UsageLogger::actionExportEachSlot (2, 1, false, 1.5, -3.0, 120.0, 4.0);
    UsageLogger::actionExportEachSlot (2, 3, true, 2.0, 0.0, 99.5, 8.0);
    UsageLogger::actionExportEachBank (2, 3.5, 2);
    UsageLogger::actionExportGeneralBank (1, 2);
    UsageLogger::actionAssignedAudio (false, ".mp3", 320000, 44100.0, 16);
    UsageLogger::actionAssignedAudio (true, "wav", 0, 96000.0, 24);
    UsageLogger::appWillShutdown (3, "de");
    // The record list puts the actions first, then the counts, then the static values.
    UsageLogger::simulateProcessEndForTesting();
    // The export calls post their events, so messages are delivered before the file is read.
    test::deliverPendingMessages(); // the export's events are posted

    auto records = readSession (session);
    EXPECT_EQ (namesOf (records), juce::StringArray ({ "Static/BASIC/PC Info", "Action/SLOT/SLOT Info", "Action/SLOT/SLOT Info", "Action/BANK/BANK Info", "Action/BANK/General", "Action/SLOT/File Info", "Action/SLOT/File Info", "Count/SLOT/BPM Calc", "Count/MENU/Export", "Static/BANK/Number of BANKs", "Static/MENU/Language" }));
    ASSERT_EQ (records.size(), 11);

    // The members in their order, the client's identity, null for the user.
    auto* first = records[0].getDynamicObject();
    juce::StringArray keys;
    for (const auto& p : first->getProperties())
        keys.add (p.name.toString());
    // The members must appear in exactly this order in the JSON; a null uid parses as a void var.
    EXPECT_EQ (keys, juce::StringArray ({ "session_id", "time", "cid", "uid", "app_name", "app_ver", "action", "category", "name", "str1", "str2" }));
    EXPECT_TRUE (records[0]["uid"].isVoid());
    EXPECT_EQ (records[0]["str1"].toString(), common::AppConstants::getOsName());
    EXPECT_EQ (records[0]["app_ver"].toString(), common::AppConstants::getAppVersion());
    EXPECT_EQ (records[3]["session_id"], records[0]["session_id"]);

    // (2, 1, false, ...) gives str1 "2-1" and no str2; the second call's true gives str2 "LOOP",
    // and its 99.5 becomes value3.
    EXPECT_EQ (records[1]["str1"].toString(), "2-1");
    EXPECT_FALSE (records[1].hasProperty ("str2"));
    EXPECT_EQ (records[2]["str2"].toString(), "LOOP");
    EXPECT_DOUBLE_EQ ((double) records[2]["value3"], 99.5);
    EXPECT_EQ (records[3]["str1"].toString(), "2");
    EXPECT_EQ ((int) records[4]["value2"], 2);
    // ".mp3" at 320000 gives "MP3" and "320kbps", and 44100.0 is recorded as 44.1; the wav call
    // with rate 0 gives "PRESET" and "VBR".
    EXPECT_EQ (records[5]["str2"].toString() + records[5]["str3"].toString(), "MP3320kbps");
    EXPECT_DOUBLE_EQ ((double) records[5]["value1"], 44.1);
    EXPECT_EQ (records[6]["str1"].toString() + records[6]["str3"].toString(), "PRESETVBR");
    EXPECT_EQ ((int) records[7]["value1"], 2);
    EXPECT_EQ (records[10]["str1"].toString(), "de");

    // The status file uses the same key. It carries the cid of the records, the language and the
    // pending start-and-quit record; the $shutdown marker shows the run shut down.
    juce::MemoryBlock statusData;
    ASSERT_TRUE (logDir.getChildFile ("status").loadFileAsData (statusData));
    const auto status = juce::JSON::parse (decipher (statusData));
    EXPECT_EQ (status["Cid"], records[0]["cid"]);
    EXPECT_EQ (status["GuiLangId"].toString(), "de");
    EXPECT_EQ (status["$ActionStartQuitTime"]["name"].toString(), "Start and Quit time");
    EXPECT_TRUE (logDir.getChildFile ("$shutdown").existsAsFile());

    // Second run with a service: the start-and-quit record is completed and
    // everything collected so far is uploaded, then cut from the file.
    server.setResponse ("/api/log/v1/log", 200, "ok");
    // Initialising with a service removes $shutdown, uploads, and then empties the session file;
    // up to 10 s is allowed for both.
    UsageLogger::setLogService (server.urlFor ("/api/log/v1/log"), "user:secret");
    UsageLogger::appDidInitialize();
    EXPECT_FALSE (logDir.getChildFile ("$shutdown").exists());
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return server.getRequests().size() == 1 && session.getSize() == 0; },
                                  10000));

    const auto request = server.getRequests()[0];
    EXPECT_EQ (request.method, "POST");
    // The query carries platform, client and the URL-escaped app version.
    EXPECT_TRUE (request.path.startsWith ("/api/log/v1/log?platform=fxapp&client=")) << request.path;
    EXPECT_TRUE (request.path.contains ("&version=" + juce::URL::addEscapeChars (common::AppConstants::getAppVersion(), true)));
    // The credentials passed to setLogService are sent as HTTP Basic authorisation.
    EXPECT_TRUE (request.headers.contains ("Authorization: Basic " + juce::Base64::toBase64 ("user:secret")));
    const auto body = request.body.toString();
    // The records go up as a multipart form field named log, with the file name upload.log and a
    // JSON content type.
    EXPECT_TRUE (body.contains ("name=\"log\"; filename=\"upload.log\""));
    EXPECT_TRUE (body.contains ("application/json"));
    EXPECT_TRUE (body.contains ("\"Start and Quit time\""));
    EXPECT_TRUE (body.contains ("\"PC Info\""));

    // A failed upload keeps the records for the next start.
    UsageLogger::countMenuRestore();
    UsageLogger::appWillShutdown (3, "de");
    UsageLogger::simulateProcessEndForTesting();
    // A 500 response makes the upload fail, so the session keeps this run's Restore count and the
    // completed start-and-quit record.
    server.setResponse ("/api/log/v1/log", 500, "<Error/>");
    UsageLogger::appDidInitialize();
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return server.getRequests().size() == 2; },
                                  10000));
    // Another 200 ms of messages lets the failed upload finish handling before the file is read.
    test::pumpFor (200);
    records = readSession (session);
    EXPECT_EQ (namesOf (records), juce::StringArray ({ "Count/MENU/Restore", "Action/BASIC/Start and Quit time" }));
    EXPECT_GT ((double) records[1]["value1"], 0.0);
    EXPECT_GE ((double) records[1]["value2"], 0.0);
    // The service is cleared at the end so later tests in the process start without one.
    UsageLogger::appWillShutdown (3, "de");
    UsageLogger::setLogService ({}, {});
}

TEST (UsageLog, WithoutAServiceTheSessionFileDropsItsOldestRecordsPastItsCap)
{
    test::ScopedProjectDir project;
    UsageLogger::setLogService ({}, {});
    const auto logDir = common::AppConstants::getLogDir();
    ASSERT_TRUE (logDir.createDirectory());
    const auto session = logDir.getChildFile ("$session");

    // Years of sessions that were never uploaded.
    const auto padding = juce::String::repeatedString ("x", 8000);
    int written = 0;
    // Fills the session file with numbered 8000-character records in the same enciphered format
    // until it passes maxSessionBytes.
    while (session.getSize() <= UsageLogger::maxSessionBytes)
        ASSERT_TRUE (common::CryptoFile::getInstance()->appendRecord (session, "{\"n\":" + juce::String (written++) + ",\"p\":\"" + padding + "\"}").wasOk());

    // One start and shutdown trims the file to between half the cap and the cap.
    UsageLogger::appDidInitialize();
    UsageLogger::appWillShutdown (0, "en");
    UsageLogger::simulateProcessEndForTesting();

    const auto records = readSession (session);
    EXPECT_LE (session.getSize(), UsageLogger::maxSessionBytes);
    EXPECT_GE (session.getSize(), UsageLogger::maxSessionBytes / 2);

    // The newest stay in order, this run's own after them.
    juce::Array<int> numbers;
    for (const auto& r : records)
        if (r.hasProperty ("n"))
            numbers.add ((int) r["n"]);
    ASSERT_FALSE (numbers.isEmpty());
    // The last kept number is the last one written, and the first is above 0, so the oldest
    // records were dropped; consecutive numbers show the drops came only from the front.
    EXPECT_EQ (numbers.getLast(), written - 1);
    EXPECT_GT (numbers.getFirst(), 0);
    for (int i = 1; i < numbers.size(); ++i)
        EXPECT_EQ (numbers[i], numbers[i - 1] + 1);
    EXPECT_TRUE (namesOf (records).contains ("Static/MENU/Language"));

    // Below the cap nothing is rewritten.
    const auto size = session.getSize();
    // Once below the cap, initialising does not shrink the file again.
    UsageLogger::appDidInitialize();
    EXPECT_GE (session.getSize(), size);
    UsageLogger::appWillShutdown (0, "en");
    UsageLogger::simulateProcessEndForTesting();
}
} // namespace
