// The editor's dialogs, driven in-process by pressing their buttons, and the
// long commands behind their progress window.

#include "padkit/ui/DialogHelper.h"
#include "AlertDriver.h"
#include "FakeDrive.h"
#include "common/AppSettings.h"
#include "common/UDisks2Ejector.h"
#include "padkit/ServiceFixture.h"
#include "padkit/ui/CommandThread.h"
#include "padkit/ui/DriveEjectOffer.h"

#include <atomic>

namespace
{
using padkit::ui::DialogHelper;
using Icon = padkit::ui::MessageBoxIconTypeComponent::IconType;

// Searches the alert's buttons by label through DialogHelper::getAlertButton. It returns null when
// no label matches, so press can assert on that first.
juce::Button* findButton (juce::AlertWindow& alert, const juce::String& text)
{
    for (int i = 0; i < alert.getNumButtons(); ++i)
        if (padkit::ui::DialogHelper::getAlertButton (alert, i)->getButtonText() == text)
            return padkit::ui::DialogHelper::getAlertButton (alert, i);

    return nullptr;
}

// Labels in button index order, so a comparison also checks the order, for example Yes before No.
juce::StringArray buttonTexts (juce::AlertWindow& alert)
{
    juce::StringArray texts;
    for (int i = 0; i < alert.getNumButtons(); ++i)
        texts.add (padkit::ui::DialogHelper::getAlertButton (alert, i)->getButtonText());
    return texts;
}

/** The alert's message: the framework keeps it only in the accessible description. */
juce::String messageOf (juce::AlertWindow& alert)
{
    // Keeps what follows the first "<title>. " in the description. For the title "Delete SLOT", a
    // description of "Delete SLOT. Are you sure…" gives "Are you sure…". When that marker is
    // missing, fromFirstOccurrenceOf returns an empty string.
    return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
}

// Returns the icon type of the first MessageBoxIconTypeComponent among the alert's children. -1
// means the dialog has no icon, which the completion message is expected to have.
int iconOf (juce::AlertWindow& alert)
{
    for (auto* child : alert.getChildren())
        if (auto* marker = dynamic_cast<padkit::ui::MessageBoxIconTypeComponent*> (child))
            return marker->getIconType();

    return -1;
}

/** Clicks a button as the user would and waits until its modal callback ran. */
void press (juce::AlertWindow* alert, const juce::String& text)
{
    // The three assertions stop the test at the first missing alert, missing label or failed
    // press, and each names the label.
    ASSERT_NE (alert, nullptr);
    ASSERT_NE (findButton (*alert, text), nullptr) << text;
    ASSERT_TRUE (test::app::pressAlertButton (alert, text)) << text;
}

/** Settings of a test's own project folder; the singleton goes with the test. */
struct DialogFixture : test::ServiceFixture
{
    // Both warnings are on at the start, so confirmations are shown. Tests switch them off where
    // they need the silent path.
    void SetUp() override
    {
        ServiceFixture::SetUp();
        settings().setWarnDeleting (true);
        settings().setWarnOverwriting (true);
    }

    // DialogHelper keeps static state: the current alert, the command thread and the volume roots.
    // It is cleared here before the settings singleton goes, so every test starts without dialogs,
    // commands or drives.
    void TearDown() override
    {
        DialogHelper::deleteAllResources();
        DialogHelper::setVolumeListRoots ({});
        common::AppSettingsSingleton::deleteInstance();
    }

    // Always the current singleton. After TearDown deletes it, the next call creates a fresh one.
    static common::AppSettings& settings() { return *common::AppSettingsSingleton::getInstance(); }
};

TEST_F (DialogFixture, ConfirmationsFollowTheirSettingAndRunTheActionOnlyOnYes)
{
    // Each case pairs a show function, which takes the action to run on Yes, with the setting that
    // governs it (deleting or overwriting) and the expected title and message.
    struct Case
    {
        std::function<void (std::function<void()>)> show;
        bool deleting;
        const char* title;
        const char* message;
    };

    const std::vector<Case> cases{
        { [] (auto f)
          { DialogHelper::showSlotDeleteConfirmation ("Kick 01", f); },
          true,
          "Delete SLOT",
          "Are you sure you want to delete 'Kick 01'?" },
        { [] (auto f)
          { DialogHelper::showBankDeleteConfirmation ("Drums", f); },
          true,
          "Delete BANK",
          "Are you sure you want to delete 'Drums'?" },
        { [] (auto f)
          { DialogHelper::showBankCollectionDeleteConfirmation ("Drums", f); },
          true,
          "Delete BANK",
          "Are you sure you want to delete 'Drums'?" },
        { [] (auto f)
          { DialogHelper::showBankOverwriteConfirmation (f); },
          false,
          "Overwrite BANK",
          "Are you sure you want to overwrite?" },
        { [] (auto f)
          { DialogHelper::showSlotOverwriteConfirmation (f); },
          false,
          "Overwrite SLOT",
          "Are you sure you want to overwrite?" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        // calls counts action runs across the three phases: 0 after No, 1 after Yes, 2 after the
        // silent path.
        int calls = 0;

        // Setting on: the question is asked; No does nothing, Yes acts once.
        c.show ([&]
                { ++calls; });
        auto* alert = DialogHelper::getCurrentAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_TRUE (alert->isCurrentlyModal());
        EXPECT_EQ (alert->getName(), c.title);
        EXPECT_EQ (messageOf (*alert), c.message);
        EXPECT_EQ (buttonTexts (*alert), juce::StringArray ({ "Yes", "No" }));
        EXPECT_EQ (iconOf (*alert), Icon::QuestionIcon);
        press (alert, "No");
        EXPECT_EQ (calls, 0);
        EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);

        c.show ([&]
                { ++calls; });
        press (DialogHelper::getCurrentAlert(), "Yes");
        EXPECT_EQ (calls, 1);
        EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);

        // Setting off: the action runs at once, no window.
        c.deleting ? settings().setWarnDeleting (false) : settings().setWarnOverwriting (false);
        c.show ([&]
                { ++calls; });
        EXPECT_EQ (calls, 2);
        EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);
        settings().setWarnDeleting (true);
        settings().setWarnOverwriting (true);
    }
}

TEST_F (DialogFixture, ANewDialogReplacesTheOldOneWithoutRunningItsAction)
{
    bool firstRan = false, secondRan = false;
    DialogHelper::showSlotDeleteConfirmation ("A", [&]
                                              { firstRan = true; });
    // The SafePointer becomes null once the first alert is deleted, which is how the test sees
    // that it was replaced.
    juce::Component::SafePointer<juce::AlertWindow> first (DialogHelper::getCurrentAlert());
    DialogHelper::showSlotDeleteConfirmation ("B", [&]
                                              { secondRan = true; });
    // Pumping lets any asynchronous close of the first alert run. It must neither run the first
    // action nor end the second alert's modal state.
    test::pumpFor (50);

    EXPECT_EQ (first, nullptr);
    ASSERT_NE (DialogHelper::getCurrentAlert(), nullptr);
    EXPECT_TRUE (DialogHelper::getCurrentAlert()->isCurrentlyModal()) << "the old alert's callback must not close its successor";
    press (DialogHelper::getCurrentAlert(), "Yes");
    EXPECT_FALSE (firstRan);
    EXPECT_TRUE (secondRan);
}

TEST_F (DialogFixture, BpmApplyConfirmationShowsTheValueAndIsAlwaysAsked)
{
    // Both warnings are off, yet the dialog still shows: this question follows neither setting.
    settings().setWarnOverwriting (false);
    settings().setWarnDeleting (false);
    bool applied = false;
    DialogHelper::showSlotDetailBpmApplyConfirmation (120.5, [&]
                                                      { applied = true; });

    auto* alert = DialogHelper::getCurrentAlert();
    ASSERT_NE (alert, nullptr);
    // The title carries the value with two decimals after a CRLF and a space, so 120.5 shows as
    // "120.50".
    EXPECT_EQ (alert->getName(), "BPM Calculation Result\r\n 120.50");
    EXPECT_EQ (messageOf (*alert), "Do you want to apply this BPM?");
    EXPECT_EQ (padkit::ui::DialogHelper::getAlertButton (*alert, 0)->findColour (juce::TextButton::buttonColourId), juce::Colours::white);
    press (alert, "Yes");
    EXPECT_TRUE (applied);
}

TEST_F (DialogFixture, NameInputChecksEmptyLengthAndTakenNamesInThatOrder)
{
    juce::StringArray offered;
    bool accept = false;
    // The callback records each name it is offered and returns accept. While that is false the
    // dialog stays open, which the cases rely on.
    DialogHelper::showBankCollectionSaveAsDialog ("Drums", [&] (const juce::String& name)
                                                  { offered.add (name); return accept; });

    auto* alert = DialogHelper::getCurrentAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Save As");
    EXPECT_EQ (alert->getTextEditorContents ("text"), "Drums");
    EXPECT_EQ (iconOf (*alert), Icon::InfoIcon);

    // Each case holds the typed text, the message after OK, and how many names the callback has
    // been offered by then. Empty and 51-character names are refused before the callback, so the
    // count stays 0. " spaced " and a 50-character name pass those checks and reach the callback
    // (1, then 2), which refuses them as taken.
    const struct
    {
        juce::String text;
        juce::String message;
        int offeredAfter;
    } cases[] = {
        { "", "Name cannot be empty.\r\nPlease enter a name.", 0 },
        { juce::String::repeatedString ("x", 51), "Name is too long.\r\nPlease enter within 50 characters.", 0 },
        { " spaced ", "That name is already in use.\r\nPlease enter a different name.", 1 }, // not trimmed
        { juce::String::repeatedString ("y", 50), "That name is already in use.\r\nPlease enter a different name.", 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The text is set in the box and OK is pressed. The dialog must stay the current, modal
        // alert, with the text left as typed.
        alert->getTextEditor ("text")->setText (c.text);
        press (alert, "OK");
        ASSERT_EQ (DialogHelper::getCurrentAlert(), alert) << "the dialog stays open";
        EXPECT_TRUE (alert->isCurrentlyModal());
        EXPECT_EQ (messageOf (*alert), c.message);
        EXPECT_EQ (alert->getTextEditorContents ("text"), c.text) << "the typed text is kept";
        EXPECT_EQ (offered.size(), c.offeredAfter);
    }

    // The first offered name keeps its spaces, so nothing is trimmed before the callback.
    EXPECT_EQ (offered[0], " spaced ");

    // Now the callback accepts and the dialog closes. The 50 y's are still in the box, so they are
    // offered a third time.
    accept = true;
    press (alert, "OK");
    EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);
    EXPECT_EQ (offered.size(), 3);
}

TEST_F (DialogFixture, BpmInputTakesOnlyDigitsAndADecimalMarkAndStaysOpenWhenRefused)
{
    juce::StringArray offered;
    bool accept = false;
    DialogHelper::showSlotDetailBpmInputDialog ([&] (const juce::String& text)
                                                { offered.add (text); return accept; });

    auto* alert = DialogHelper::getCurrentAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Please enter BPM.");
    auto* editor = alert->getTextEditor ("text");
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getTextToShowWhenEmpty(), "Enter BPM");

    editor->grabKeyboardFocus();
    // insertTextAtCaret goes through the editor's input filter. Only digits and the decimal point
    // survive, so "1a2-0.5x" becomes "120.5".
    editor->insertTextAtCaret ("1a2-0.5x");
    EXPECT_EQ (editor->getText(), "120.5");

    // The callback refuses 120.5 here, so the range message appears and the dialog stays open with
    // the text kept.
    press (alert, "OK");
    ASSERT_EQ (DialogHelper::getCurrentAlert(), alert);
    EXPECT_EQ (messageOf (*alert), "BPM input is required to set as loop.\r\nValid range is 40.00-999.99.");
    EXPECT_EQ (editor->getText(), "120.5");

    // A decimal comma, as the prompt shows the range in some languages, reads as a point.
    editor->setText ("98,25");
    // The comma form reaches the callback as "98.25", while the box still shows "98,25".
    press (alert, "OK");
    EXPECT_EQ (editor->getText(), "98,25");

    // Cancel closes the dialog without offering anything, so the two recorded values are the whole
    // record.
    press (alert, "Cancel");
    EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);
    EXPECT_EQ (offered, juce::StringArray ({ "120.5", "98.25" }));
}

//==============================================================================
TEST_F (DialogFixture, DriveSelectionOffersTheDrivesAndActsOnlyOnAnUnchangedList)
{
    test::FakeDrive drive;
    // The dialog lists drives found under these roots. The fake drive gives exactly one entry,
    // named after its mount point's folder.
    DialogHelper::setVolumeListRoots (drive.roots());

    juce::Array<juce::File> chosen;
    auto show = [&]
    {
        DialogHelper::showDriveSelectionDialog ("Import", [&] (juce::File root)
                                                { chosen.add (root); });
        return DialogHelper::getCurrentAlert();
    };

    auto* alert = show();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (messageOf (*alert), "Select a drive.");
    EXPECT_EQ (iconOf (*alert), Icon::QuestionIcon);
    auto* combo = alert->getComboBoxComponent ("drives");
    ASSERT_NE (combo, nullptr);
    EXPECT_EQ (combo->getNumItems(), 1);
    EXPECT_EQ (combo->getText(), drive.mountPoint.get().getFileName());
    press (alert, "OK");
    ASSERT_EQ (chosen.size(), 1);
    EXPECT_EQ (chosen[0], drive.mountPoint.get());
    EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);

    // Cancel does nothing.
    press (show(), "Cancel");
    EXPECT_EQ (chosen.size(), 1);

    // The drive went away while the dialog was open: OK closes it, nothing else.
    alert = show();
    // Unplugging while the dialog is open makes its list stale. OK then closes the dialog without
    // choosing anything.
    drive.unplug();
    press (alert, "OK");
    EXPECT_EQ (chosen.size(), 1);
    EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);

    // No drive at all: how to get one, and any folder instead.
    alert = show();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Import");
    EXPECT_EQ (messageOf (*alert), "No available drives found.\nInsert a USB drive formatted FAT32 or exFAT and mount it, or choose a folder to use in its place.");
    EXPECT_EQ (buttonTexts (*alert), juce::StringArray ({ "OK", "Choose a folder..." }));
    EXPECT_EQ (iconOf (*alert), Icon::InfoIcon);
    press (alert, "OK");
    EXPECT_EQ (chosen.size(), 1);
    EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);
}

//==============================================================================
/** A backup that takes as long as the test wants and stops only some time
    after it was asked to, as a package writer finishing its block does. */
struct SlowService : test::RecordingService
{
    // Counts entries into backupDataSet. A second backup started while one runs can then be seen
    // as refused.
    std::atomic<int> calls{ 0 };
    // finish ends the loop with success. sawCancel records that the cancel request was seen.
    // succeedAfterCancel is the result returned after a cancel.
    std::atomic<bool> finish{ false }, sawCancel{ false }, succeedAfterCancel{ false };
    // How long the backup goes on after it sees the cancel. This lets the test watch the
    // cancelling state before the command ends.
    std::atomic<int> stopDelayMs{ 0 };

    // Every 5 ms it checks for a cancel, then reports progress that cycles from 0.00 to 0.99; i =
    // 150 gives 0.50. On a cancel it sleeps stopDelayMs and returns succeedAfterCancel, so a
    // success after a cancel can be tested too. progress is dereferenced, so a caller must pass
    // one.
    bool backupDataSet (const juce::File&, padkit::dataset::TaskProgress* progress) override
    {
        ++calls;

        for (int i = 0; ! finish; ++i)
        {
            if (progress->shouldCancel())
            {
                sawCancel = true;
                juce::Thread::sleep (stopDelayMs);
                return succeedAfterCancel.load();
            }

            progress->setProgress ((i % 100) / 100.0);
            juce::Thread::sleep (5);
        }

        return true;
    }
};

// Wires SlowService into a LongCommandFactory, so the DialogHelper commands run the backup the
// test controls. out holds the target zip paths.
struct LongCommandFixture : DialogFixture
{
    SlowService slow;
    // Declared after slow, so it is built from a service that is already constructed.
    padkit::LongCommandFactory slowCommands{ slow };
    test::ScopedTempDir out;

    // Reaches the progress window through the current command thread, so it needs getCommandThread
    // to be non-null.
    DialogHelper::CommandThread::ProgressWindow& window() { return DialogHelper::getCommandThread()->getProgressWindow(); }

    // True only while the current alert is visible and its message is exactly "Completed.". It is
    // used both to wait for success and to show that none follows a cancel.
    bool completedAlertShown()
    {
        auto* alert = DialogHelper::getCurrentAlert();
        return alert != nullptr && alert->isVisible() && messageOf (*alert) == "Completed.";
    }

    // Starts a backup to out/b.zip and waits for the progress window to read "Processing...". It
    // then checks that the window's alert is modal and titled Backup.
    void startBackup()
    {
        DialogHelper::onBackupFileChosen (slowCommands, out / "b.zip");
        ASSERT_NE (DialogHelper::getCommandThread(), nullptr);
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return window().getStatus() == "Processing..."; }));
        EXPECT_TRUE (window().getAlertWindow()->isCurrentlyModal());
        EXPECT_EQ (window().getAlertWindow()->getName(), "Backup");
    }
};

TEST_F (LongCommandFixture, SuccessClosesTheProgressWindowAndShowsCompleted)
{
    startBackup();
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return slow.calls == 1; }));
    auto* first = DialogHelper::getCommandThread();
    DialogHelper::onBackupFileChosen (slowCommands, out / "c.zip"); // refused while the first runs
    EXPECT_EQ (DialogHelper::getCommandThread(), first);
    // 200 ms of pumping would give a second start time to reach the service; calls stays 1.
    test::pumpFor (200);
    EXPECT_EQ (slow.calls.load(), 1);

    // Once the backup ends, the progress alert hides and the command stops. A Completed alert
    // titled Backup takes its place, with a single OK and no icon.
    slow.finish = true;
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return completedAlertShown(); }));
    auto* alert = DialogHelper::getCurrentAlert();
    EXPECT_EQ (alert->getName(), "Backup");
    EXPECT_EQ (buttonTexts (*alert), juce::StringArray ({ "OK" }));
    EXPECT_EQ (iconOf (*alert), -1) << "the completion message has no icon";
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return ! window().getAlertWindow()->isVisible(); }));
    EXPECT_FALSE (DialogHelper::isCommandRunning());

    press (alert, "OK");
    EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);
}

TEST_F (LongCommandFixture, CancelShowsCancelingUntilTheCommandStopsAndNeverCompleted)
{
    // Runs twice, once with the command failing after the cancel and once succeeding. In both, no
    // Completed may follow.
    for (const bool succeedAnyway : { false, true })
    {
        SCOPED_TRACE (succeedAnyway ? "command succeeds after the cancel" : "command stops");
        slow.sawCancel = false;
        slow.succeedAfterCancel = succeedAnyway;
        // The 1.5 s stop delay holds the command in its cancelling state long enough to check the
        // window during it.
        slow.stopDelayMs = 1500;
        startBackup();

        auto* progressAlert = window().getAlertWindow();
        press (progressAlert, "Cancel");

        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return window().getStatus() == "Canceling..." && progressAlert->isCurrentlyModal(); }));
        // The Cancel button, index 0, is disabled while the command stops, and the window stays
        // modal.
        EXPECT_FALSE (padkit::ui::DialogHelper::getAlertButton (*progressAlert, 0)->isEnabled());
        EXPECT_TRUE (window().wasCancelled());
        EXPECT_TRUE (DialogHelper::isCommandRunning()) << "the window stays while the command stops";

        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return ! DialogHelper::isCommandRunning() && ! progressAlert->isVisible(); }));
        EXPECT_TRUE (slow.sawCancel.load());
        // 700 ms more pumping gives a late Completed alert time to appear before the check that it
        // does not.
        test::pumpFor (700);
        EXPECT_FALSE (completedAlertShown());
    }
}

TEST_F (LongCommandFixture, ClosingTheEditorCancelsTheCommandAndWaitsForIt)
{
    slow.stopDelayMs = 300;
    startBackup();

    // The call returns only after the cancel has been seen and the thread is gone. The 300 ms stop
    // delay makes that wait measurable.
    DialogHelper::deleteAllResources();

    EXPECT_TRUE (slow.sawCancel.load()) << "the command was asked to stop and had stopped";
    EXPECT_EQ (DialogHelper::getCommandThread(), nullptr);
    test::pumpFor (300);
    EXPECT_FALSE (completedAlertShown());
}

//==============================================================================
TEST_F (DialogFixture, BackupAndRestoreRoundTripThroughTheService)
{
    test::ScopedTempDir out;
    const auto zip = out / "backup.zip";
    // Bank 3 is named before the backup and renamed after it. Reading "Before" at the end shows
    // the restore brought back the saved state.
    ASSERT_TRUE (service.changeBankName (3, "Before"));

    DialogHelper::onBackupFileChosen (longCommands, zip);
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { auto* a = DialogHelper::getCurrentAlert(); return a != nullptr && messageOf (*a) == "Completed."; },
                                  20000));
    EXPECT_TRUE (zip.existsAsFile());
    press (DialogHelper::getCurrentAlert(), "OK");

    ASSERT_TRUE (service.changeBankName (3, "After"));

    // Restore asks first; No leaves everything alone.
    DialogHelper::onRestoreFileChosen (longCommands, zip);
    auto* alert = DialogHelper::getCurrentAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Restore");
    EXPECT_EQ (messageOf (*alert), "All current contents will be overwritten.\r\nAre you sure you want to restore?");
    EXPECT_EQ (iconOf (*alert), Icon::WarningIcon);
    // The finished backup's command thread is kept. A restore that started would replace it, so an
    // equal pointer after No shows none did.
    auto* backupThread = DialogHelper::getCommandThread();
    press (alert, "No");
    EXPECT_EQ (DialogHelper::getCommandThread(), backupThread) << "no restore started";

    DialogHelper::onRestoreFileChosen (longCommands, zip);
    press (DialogHelper::getCurrentAlert(), "Yes");
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { auto* a = DialogHelper::getCurrentAlert(); return a != nullptr && messageOf (*a) == "Completed."; },
                                  20000));
    EXPECT_EQ (DialogHelper::getCurrentAlert()->getName(), "Restore");
    test::pumpFor (100);
    // 100 ms lets the bank view model catch up with the restored data.
    EXPECT_EQ (bankVM.getBank (3).name, "Before");

    // The only message is the notice that the edits before can no longer be undone.
    for (const auto& error : service.errors)
        EXPECT_EQ (error.first, padkit::service::ErrorCode::HistoryCleared);
}

TEST_F (DialogFixture, ImportAsksFirstAndNoChangesNothing)
{
    test::FakeDrive drive;
    ASSERT_TRUE (service.changeBankName (3, "Kept"));
    // Any command thread that exists before. An import that started would replace it.
    auto* before = DialogHelper::getCommandThread();

    DialogHelper::onImportDriveChosen (longCommands, drive.mountPoint.get());
    auto* alert = DialogHelper::getCurrentAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Import");
    EXPECT_EQ (messageOf (*alert), "All current contents will be overwritten.\r\nAre you sure you want to import?");
    EXPECT_EQ (buttonTexts (*alert), juce::StringArray ({ "Yes", "No" }));
    EXPECT_EQ (iconOf (*alert), Icon::WarningIcon);
    press (alert, "No");

    EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);
    EXPECT_EQ (DialogHelper::getCommandThread(), before) << "no import started";
    test::pumpFor (100);
    EXPECT_EQ (bankVM.getBank (3).name, "Kept");
    EXPECT_TRUE (service.errors.empty());
}

/** The framework's own file chooser on display, with its browser and file name box. */
struct OpenChooser
{
    juce::FileChooserDialogBox* box = nullptr;
    juce::FileBrowserComponent* browser = nullptr;
    juce::TextEditor* nameBox = nullptr;

    // Waits up to 3 s for the modal component to be the framework's FileChooserDialogBox. box
    // stays null when a different chooser is shown, and callers then skip. The box is then
    // searched depth-first for the first FileBrowserComponent. The first TextEditor among that
    // browser's direct children is taken as the name box.
    OpenChooser()
    {
        test::pumpUntil ([this]
                         { return (box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent())) != nullptr; },
                         3000);
        if (box == nullptr)
            return;

        std::function<void (juce::Component&)> find = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (child); b != nullptr && browser == nullptr)
                    browser = b;
                find (*child);
            }
        };
        find (*box);
        if (browser != nullptr)
            for (auto* child : browser->getChildren())
                if (auto* editor = dynamic_cast<juce::TextEditor*> (child); editor != nullptr && nameBox == nullptr)
                    nameBox = editor;
    }
};

// Without a drive, export and import work on a folder the user picks; the
// device folder inside an earlier export stands for the folder that holds it.
TEST_F (DialogFixture, AChosenFolderTakesTheDrivesPlace)
{
    // The drive's roots are registered and then unplugged. The drive dialog therefore shows the
    // no-drive notice with its folder button.
    test::FakeDrive drive;
    DialogHelper::setVolumeListRoots (drive.roots());
    drive.unplug();

    test::ScopedTempDir elsewhere;
    const auto deviceFolder = elsewhere.get().getChildFile ("Orvelle/ZENTO-8");
    ASSERT_TRUE (deviceFolder.createDirectory());

    // Three picks: the folder itself, the device folder two levels inside it, and the folder
    // between them. All three must come back as elsewhere, so picking elsewhere/<a>/<b> or
    // elsewhere/<a> both yield elsewhere.
    for (const auto& picked : { elsewhere.get(), deviceFolder, deviceFolder.getParentDirectory() })
    {
        juce::Array<juce::File> chosen;
        DialogHelper::showDriveSelectionDialog ("Export", [&] (juce::File root)
                                                { chosen.add (root); });
        press (DialogHelper::getCurrentAlert(), "Choose a folder...");
        EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);

        OpenChooser chooser;
        if (chooser.box == nullptr)
            GTEST_SKIP() << "a desktop file chooser is installed; the framework's own one is tested here";
        // setRoot moves the browser to the pick, and the name box is cleared so the result is the
        // folder and not a file in it. exitModalState(1) closes the chooser with result 1.
        chooser.browser->setRoot (picked);
        if (chooser.nameBox != nullptr)
            chooser.nameBox->setText ({});
        chooser.box->exitModalState (1);
        // The callback runs asynchronously after the chooser closes, hence the wait.
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return chosen.size() == 1; },
                                      3000))
            << picked.getFullPathName();
        EXPECT_EQ (chosen[0], elsewhere.get()) << picked.getFullPathName();
    }
}

// The choosers open in a folder that exists, remember where the user went,
// and take a typed full path with one Return.
TEST_F (DialogFixture, ChoosersOpenInAnExistingFolderRememberItAndTakeATypedPath)
{
    test::ScopedTempDir elsewhere;
    const auto zip = elsewhere / "typed.zip";
    // The file only has to exist; its content never matters, because the restore is declined with
    // No.
    ASSERT_TRUE (zip.replaceWithText ("not really a zip"));

    DialogHelper::showRestoreDialog (longCommands);
    {
        OpenChooser chooser;
        if (chooser.box == nullptr)
            GTEST_SKIP() << "a desktop file chooser is installed; the framework's own one is tested here";
        ASSERT_NE (chooser.nameBox, nullptr);
        EXPECT_TRUE (chooser.browser->getRoot().isDirectory()) << chooser.browser->getRoot().getFullPathName();

        chooser.nameBox->setText (zip.getFullPathName());
        // Calling onReturnKey acts as one Return in the name box. The typed full path must be
        // taken at once, with no second step.
        ASSERT_NE (chooser.nameBox->onReturnKey, nullptr);
        chooser.nameBox->onReturnKey();
    }

    // The typed file was taken at once: the restore asks about it.
    ASSERT_TRUE (test::pumpUntil ([]
                                  { auto* a = DialogHelper::getCurrentAlert(); return a != nullptr && a->getName() == "Restore"; },
                                  3000));
    press (DialogHelper::getCurrentAlert(), "No");

    DialogHelper::showBackupDialog (longCommands);
    {
        OpenChooser chooser;
        ASSERT_NE (chooser.browser, nullptr);
        // The backup chooser opens where the restore file was found, so the last folder is
        // remembered across the two dialogs.
        EXPECT_EQ (chooser.browser->getRoot(), elsewhere.get()) << "the last folder used";
        // Result 0 closes the chooser without a file, so no backup starts. The last pump lets the
        // close finish before TearDown.
        chooser.box->exitModalState (0);
    }
    test::pumpFor (100);
}

TEST_F (DialogFixture, AFailedRestoreReportsItsReasonAndShowsNoCompletion)
{
    test::ScopedTempDir out;
    const auto junk = out / "junk.zip";
    junk.replaceWithText ("not a zip");

    // A text file named .zip fails the restore. After the command stops and 700 ms more, no alert
    // is left. The only error recorded is UnsupportedFormat.
    DialogHelper::onRestoreFileChosen (longCommands, junk);
    press (DialogHelper::getCurrentAlert(), "Yes");
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return ! DialogHelper::isCommandRunning(); },
                                  10000));
    test::pumpFor (700);

    EXPECT_EQ (DialogHelper::getCurrentAlert(), nullptr);
    EXPECT_EQ (errorCodes(), std::vector<test::ErrorCode> ({ test::ErrorCode::UnsupportedFormat }));
}

TEST_F (DialogFixture, ExportFromTheServiceGoesThroughTheDriveSelection)
{
    test::FakeDrive drive;
    DialogHelper::setVolumeListRoots (drive.roots());
    // An audio file on slot 0 gives the export something to write.
    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("kick.wav", 0.5)));

    // The service's export opens the drive selection titled Export. OK with the one fake drive
    // starts the command.
    ASSERT_TRUE (service.showExportDialog());
    auto* alert = DialogHelper::getCurrentAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Export");
    press (alert, "OK");

    ASSERT_NE (DialogHelper::getCommandThread(), nullptr);
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { auto* a = DialogHelper::getCurrentAlert(); return a != nullptr && messageOf (*a) == "Completed."; },
                                  20000));
    EXPECT_EQ (DialogHelper::getCurrentAlert()->getName(), "Export");

    juce::Array<juce::File> written;
    // Searches the mount point recursively for .wav files; at least one must have been written.
    drive.mountPoint.get().findChildFiles (written, juce::File::findFiles, true, "*.wav");
    EXPECT_FALSE (written.isEmpty());
    EXPECT_TRUE (service.errors.empty());
}

/** Ejects nothing; records what it was asked. */
struct FakeEjector : common::DriveEjector
{
    // available and failure set the answers for each case. ejected records every mount point asked
    // for, even when the eject fails.
    bool available = true;
    juce::String failure;
    juce::Array<juce::File> ejected;

    bool isAvailable() override { return available; }
    // Without a failure text it succeeds; with one, it fails with that text.
    juce::Result eject (const juce::File& mountPoint) override
    {
        ejected.add (mountPoint);
        return failure.isEmpty() ? juce::Result::ok() : juce::Result::fail (failure);
    }
};

TEST_F (DialogFixture, AnExportToADriveOffersToEjectItAndSaysHowThatWent)
{
    test::FakeDrive drive;
    DialogHelper::setVolumeListRoots (drive.roots());
    auto ejector = std::make_shared<FakeEjector>();
    // setEjector installs the fake for all callers. It is reset to nullptr after the cases, so
    // later tests do not see it.
    padkit::ui::DriveEjectOffer::setEjector (ejector);
    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("kick.wav", 0.5)));

    auto exportAndWait = [&]
    {
        DialogHelper::showExportDialog (longCommands);
        press (DialogHelper::getCurrentAlert(), "OK");
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { auto* a = DialogHelper::getCurrentAlert(); return a != nullptr && messageOf (*a) == "Completed."; },
                                      20000));
        return DialogHelper::getCurrentAlert();
    };

    // Three cases. The eject works. The eject fails with "Device is busy", shown after a newline.
    // No ejector service is available, where the button is disabled and labelled to say so, and OK
    // is pressed instead.
    const struct
    {
        bool available;
        juce::String failure, expectedButton, expectedMessage;
    } cases[] = {
        { true, {}, "Eject", "The drive was ejected. You can remove it now." },
        { true, "Device is busy", "Eject", "The drive could not be ejected.\nDevice is busy" },
        { false, {}, "Eject (UDisks2 not available)", {} },
    };

    for (const auto& c : cases)
    {
        ejector->available = c.available;
        ejector->failure = c.failure;
        ejector->ejected.clear();

        auto* alert = exportAndWait();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (buttonTexts (*alert), juce::StringArray ("OK", c.expectedButton));
        // Button 1 is the eject button, whatever its label.
        auto* eject = DialogHelper::getAlertButton (*alert, 1);
        ASSERT_NE (eject, nullptr);
        EXPECT_EQ (eject->isEnabled(), c.available);

        if (! c.available)
        {
            press (alert, "OK");
            EXPECT_TRUE (ejector->ejected.isEmpty());
            continue;
        }

        press (alert, c.expectedButton);
        // The eject's outcome comes in a new alert titled Eject. The fake must have been asked for
        // exactly the drive's mount point.
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { auto* a = DialogHelper::getCurrentAlert(); return a != nullptr && a->getName() == "Eject"; }));
        EXPECT_EQ (messageOf (*DialogHelper::getCurrentAlert()), c.expectedMessage);
        EXPECT_EQ (ejector->ejected, juce::Array<juce::File>{ drive.mountPoint.get() });
        press (DialogHelper::getCurrentAlert(), "OK");
    }

    padkit::ui::DriveEjectOffer::setEjector (nullptr);
    test::ScopedTempDir folder;

    // Without a bus to ask, the real ejector says so instead of failing badly.
    common::UDisks2Ejector nowhere ("unix:path=" + (folder / "no-bus").getFullPathName());
    EXPECT_FALSE (nowhere.isAvailable());
    EXPECT_TRUE (nowhere.eject (drive.mountPoint.get()).failed());
}
} // namespace
