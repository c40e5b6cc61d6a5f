// The update check against a web server on 127.0.0.1 started by the test:
// the alerts of the start-up and on-demand checks, skipping a version, and
// the download that is kept and opened only when its SHA-256 matches.

#include "common/updater/Updater.h"
#include "common/AppSettings.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestHelpers.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

using common::updater::Updater;

namespace
{
// Collects the captions of the alert's TextButton children in child order, so tests can compare
// both which buttons appear and their order.
juce::StringArray buttonTexts (juce::AlertWindow& alert)
{
    juce::StringArray texts;
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            texts.add (button->getButtonText());
    return texts;
}

void click (juce::AlertWindow& alert, const juce::String& text)
{
    // Clicks the first button with that caption. If there is none, it records a non-fatal failure
    // and returns.
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == text)
                return button->triggerClick();
    ADD_FAILURE() << "no button " << text;
}

struct UpdaterFixture : ::testing::Test
{
    test::ScopedProjectDir project;
    test::ScopedTempDir downloads;
    test::LoopbackHttpServer server;
    std::unique_ptr<Updater> updater;
    juce::Array<juce::File> opened;
    int quitRequests = 0;
    // 16 characters repeated 20000 times gives a 320000-byte installer.
    const juce::String installerBody = juce::String::repeatedString ("installer bytes ", 20000);

    void SetUp() override
    {
        ASSERT_TRUE (server.isListening());
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");
        common::AppSettingsSingleton::getInstance()->setAutoUpdate (true);

        // SetUp serves the installer and publishes its real SHA-256, so downloads match by
        // default; tests call publish again to advertise a different hash.
        server.setResponse ("/files/zento8-2.0.0.0001.deb", 200, installerBody);
        publish (juce::SHA256 (installerBody.toUTF8()).toHexString());

        updater = std::make_unique<Updater>();
        updater->setUpdateInfoUrl (server.urlFor ("/update-info.json"));
        // The running version 1.0.0.0336 is older than the published 2.0.0.0001, so every check
        // offers the update until a test changes it.
        updater->setRunningVersion ("1.0.0.0336");
        updater->setDownloadFolder (downloads.get());
        // Records the file and reports success instead of opening anything; requestQuit only
        // counts its calls.
        updater->openInstaller = [this] (const juce::File& f)
        {
            opened.add (f);
            return true;
        };
        updater->requestQuit = [this]
        { ++quitRequests; };
    }

    void TearDown() override
    {
        // The updater is destroyed before the settings singleton it reads and writes.
        updater.reset();
        common::AppSettingsSingleton::deleteInstance();
    }

    void publish (const juce::String& sha256)
    {
        // Only the "linux" download URL points at the loopback server. Release notes are keyed by
        // language, and the tests expect the "en" text in English and nothing in German.
        server.setResponse ("/update-info.json", 200, juce::String (R"({"version": "2.0.0.0001", "download_url": {"mac": "https://example.invalid/x.pkg", "linux": ")") + server.urlFor ("/files/zento8-2.0.0.0001.deb") + R"("}, "sha256": ")" + sha256 + R"(", "release_notes": {"en": "Faster loading.", "xx": "ignored"}})");
    }

    juce::AlertWindow* waitForAlert (const juce::String& title, int timeoutMs = 10000)
    {
        // Pumps the message loop until the alert with this exact title is visible. The second
        // check means a timeout yields null rather than some other alert.
        test::pumpUntil ([&]
                         { return updater->getAlertWindow() != nullptr && updater->getAlertWindow()->isVisible() && updater->getAlertWindow()->getName() == title; },
                         timeoutMs);
        auto* alert = updater->getAlertWindow();
        return alert != nullptr && alert->isVisible() && alert->getName() == title ? alert : nullptr;
    }

    juce::AlertWindow& checkOnDemand()
    {
        // The check is asynchronous: isProcessing is true right after the call and false again
        // once the alert is shown.
        updater->fetchUpdateInfoAsync();
        EXPECT_TRUE (updater->isProcessing());
        auto* alert = waitForAlert ("A new version is available");
        EXPECT_NE (alert, nullptr);
        EXPECT_FALSE (updater->isProcessing());
        return *alert;
    }
};

TEST_F (UpdaterFixture, StartupAndOnDemandChecksOfferTheNewerVersionAndSkippingSilencesOnlyTheStartupCheck)
{
    updater->fetchUpdateInfoAtStartup();
    auto* alert = waitForAlert ("A new version is available");
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (buttonTexts (*alert), juce::StringArray ({ "Update Now", "Remind Me Later", "Skip This Version" }));
    // The description's lines are joined with \r\n.
    EXPECT_TRUE (alert->getDescription().contains ("Current version: 1.0.0.0336\r\nNew version: 2.0.0.0001\r\n\r\nRelease Notes:\r\nFaster loading.\r\n\r\nWould you like to update now?"));
    const juce::File shots (ZENTO_SCREENSHOT_DIR);
    shots.createDirectory();
    juce::PNGImageFormat png;
    juce::FileOutputStream out (shots.getChildFile ("update-available.png"));
    // FileOutputStream appends to an existing file, so rewinding and truncating replaces a
    // screenshot left by an earlier run.
    out.setPosition (0);
    out.truncate();
    EXPECT_TRUE (png.writeImageToStream (alert->createComponentSnapshot (alert->getLocalBounds()), out));
    click (*alert, "Skip This Version");
    // Skipping stores the skipped version string under PidSkipThisVersion.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return common::AppSettingsSingleton::getInstance()->getProperty (Updater::PidSkipThisVersion, {}) == "2.0.0.0001"; }));

    // Counting requests proves the start-up check actually fetched the description; otherwise the
    // absent alert could mean the fetch never happened.
    const auto requestsBefore = server.getRequests().size();
    updater->fetchUpdateInfoAtStartup();
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return server.getRequests().size() > requestsBefore && ! updater->isProcessing(); },
                                  20000))
        << "the start-up check did not run";
    // Delivering queued messages makes any asynchronously posted offer visible before the check
    // below.
    test::deliverPendingMessages(); // an offer would have been posted by now
    EXPECT_FALSE (updater->getAlertWindow()->isVisible()) << "a skipped version came back at start-up";

    // On demand it is still offered, with Close; notes in another language are absent.
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("de");
    // With German as the GUI language, captions are compared through juce::translate. The
    // on-demand check offers Close instead of the remind and skip buttons, and only "en" notes
    // exist.
    updater->fetchUpdateInfoAsync();
    ASSERT_NE (waitForAlert (juce::translate ("A new version is available")), nullptr);
    EXPECT_EQ (buttonTexts (*updater->getAlertWindow()), juce::StringArray (juce::translate ("Update Now"), juce::translate ("Close")));
    EXPECT_FALSE (updater->getAlertWindow()->getDescription().contains ("Faster"));
    click (*updater->getAlertWindow(), juce::translate ("Close"));
    test::pumpUntil ([&]
                     { return ! updater->getAlertWindow()->isVisible(); });
    // English is restored so the later titles match their English text.
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");

    // The running version is the latest: up to date. A broken description: the check failed.
    updater->setRunningVersion ("2.0.0.0001");
    updater->fetchUpdateInfoAsync();
    EXPECT_NE (waitForAlert ("Up to Date"), nullptr);
    server.setResponse ("/update-info.json", 200, "{ not json");
    updater->fetchUpdateInfoAsync();
    EXPECT_NE (waitForAlert ("Unable to Check for Updates"), nullptr);
}

TEST_F (UpdaterFixture, AnInstallerWhoseChecksumDiffersIsDeletedAndOneThatMatchesIsOpened)
{
    // The download keeps the URL's last path segment as its name inside the download folder.
    const auto target = downloads.get().getChildFile ("zento8-2.0.0.0001.deb");

    // Sixty-four "0" characters form a well-formed hex digest that differs from the body's hash,
    // so only the comparison fails.
    publish (juce::String::repeatedString ("0", 64));
    click (checkOnDemand(), "Update Now");
    auto* refused = waitForAlert ("Download Error", 20000);
    ASSERT_NE (refused, nullptr);
    EXPECT_TRUE (refused->getDescription().contains ("checksum"));
    EXPECT_FALSE (target.exists());
    // Hidden files are ignored, but nothing else may remain, so no partial download is left
    // behind.
    EXPECT_EQ (downloads.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 0);
    EXPECT_TRUE (opened.isEmpty());
    click (*refused, "OK");

    // A failed transfer is an error too, and leaves nothing behind.
    server.setResponse ("/files/zento8-2.0.0.0001.deb", 500, "oops");
    // The correct hash is republished so the HTTP 500 is the only fault, and its error must not
    // mention the checksum.
    publish (juce::SHA256 (installerBody.toUTF8()).toHexString());
    click (checkOnDemand(), "Update Now");
    ASSERT_NE (waitForAlert ("Download Error", 20000), nullptr);
    EXPECT_FALSE (updater->getAlertWindow()->getDescription().contains ("checksum"));
    EXPECT_FALSE (target.exists());

    server.setResponse ("/files/zento8-2.0.0.0001.deb", 200, installerBody);
    // With a good body and hash, the file is kept under its target name, handed to openInstaller
    // and followed by exactly one quit request.
    click (checkOnDemand(), "Update Now");
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return ! opened.isEmpty(); },
                                  20000));
    EXPECT_EQ (opened[0], target);
    EXPECT_EQ (target.loadFileAsString(), installerBody);
    EXPECT_EQ (quitRequests, 1);
}
} // namespace
