// The screens beyond the editor's main view in every interface language: the
// open bank collection drawer beside the factory samples, the guide, an error
// bubble, every dialog, the progress window, the About box, the update offer
// and the menus. Each is kept as "<screen>-<lang>.png" in the screenshot
// folder, and no label, button or column title of theirs may be cut short or
// shrunk.

#include "FakeDrive.h"
#include "MainComponent.h"
#include "TesseloApplication.h"
#include "WindowTeardown.h"
#include "common/AppSettings.h"
#include "common/ClockTimer.h"
#include "common/updater/Updater.h"
#include "padkit/bank/BankView.h"
#include "padkit/browse/BrowseView.h"
#include "padkit/browse/FactorySamplePage.h"
#include "padkit/browse/SamplePage.h"
#include "padkit/service/PadkitService.h"
#include "padkit/slot/SlotView.h"
#include "padkit/slot_detail/SlotDetailView.h"
#include "padkit/ui/CommandThread.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/MessageManager.h"
#include "padkit/ui/Spotlight.h"
#include "padkit/ui/TextFit.h"
#include "padkit/ui/UiTestHelpers.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestHelpers.h"

#include <atomic>
#include <gtest/gtest.h>

namespace
{
using padkit::ui::DialogHelper;

// The nine interface language ids every screen is captured in; each id is also the suffix of the
// picture's file name, as in "guide-first-zh-CN.png".
const char* const languages[] = { "en", "fr", "de", "es", "it", "nl", "pt", "zh-CN", "ja" };

// Yields the modal component only when it is an AlertWindow and null otherwise, so a modal popup
// menu or any other modal window counts as "no alert"; the dialog loop waits on that null before
// showing the next dialog.
juce::AlertWindow* modalAlert()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

struct ScreenLanguagesFixture : ::testing::Test
{
    common::ClockTimer::ManualClock clock; // message bubbles end when the test says
    // Held by pointer so TearDown can release the project folder last, after the window and the
    // settings singleton are gone.
    std::unique_ptr<test::ScopedProjectDir> project;
    test::ScopedTempDir sources;
    std::unique_ptr<MainComponent> main;
    // Points into the AppSettings singleton; valid from SetUp until TearDown deletes that
    // instance.
    common::AppSettings* settings = nullptr;
    const juce::File shots{ ZENTO_SCREENSHOT_DIR };

    void SetUp() override
    {
        // Every screen here is drawn into a real desktop window, so without an X display the
        // fixture stops before building anything and the test body does not run.
        ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
        project = std::make_unique<test::ScopedProjectDir>();
        settings = common::AppSettingsSingleton::getInstance();
        // All settings are made before MainComponent is built, so it starts in English, with both
        // warnings on and the bank collection drawer open; the first test asserts that the browse
        // view is open.
        settings->setGuiLangId ("en");
        settings->setWarnOverwriting (true);
        settings->setWarnDeleting (true);
        settings->setProperty (padkit::browse::BrowseView::PidBankCollectionOpen, true);
        shots.createDirectory();

        main = std::make_unique<MainComponent>();
        // A fixed 1280×800 size gives every language the same layout, so its pictures can be
        // compared side by side.
        main->setBounds (0, 0, 1280, 800);
        // A native window with no flags gives the component a peer, which the modal alerts, the
        // menus and the snapshots need.
        main->addToDesktop (0);
        main->setVisible (true);

        auto& service = main->getEditor().getService();
        // One second at 48 kHz: the sine sounds only on the first 2000 of every 12000 frames,
        // about 42 ms of tone every 250 ms with silence between, so the waveform shows distinct
        // beats.
        const auto wav = test::writeStereoWav (sources / "Break Loop 96.wav", 1.0, 48000.0, [] (int n)
                                               { return (n % 12000) < 2000 ? 0.7f * std::sin ((float) n * 0.03f) : 0.0f; });
        // Slots 0 and 1 get the same file, so the slot list has filled rows in every picture.
        for (int slot = 0; slot < 2; ++slot)
            ASSERT_TRUE (service.assignAudioFile (slot, wav));
        // Bank 0 is named and filed under three collection names, so the open collection drawer
        // lists entries in every language.
        ASSERT_TRUE (service.changeBankName (0, "Live Set"));
        for (const auto* name : { "Live Set", "Rehearsal", "Warm-up Grooves" })
            ASSERT_TRUE (service.addToCollection (0, -1, name));
        // A selected slot gives the slot detail view something to show; the 200 ms pump lets the
        // asynchronous updates from these service calls land before the first picture.
        ASSERT_TRUE (service.selectSlot (0));
        test::pumpFor (200);
    }

    void TearDown() override
    {
        // Dialogs and fades are closed while main is still on the desktop, before it is removed
        // and destroyed.
        test::app::closeDialogsAndFades();
        if (main != nullptr)
            main->removeFromDesktop();
        main.reset();
        // English is put back before the settings singleton is deleted, and the project folder is
        // released only after that.
        settings->setGuiLangId ("en");
        common::AppSettingsSingleton::deleteInstance();
        project.reset();
    }

    // Switches the interface language and waits until the third menu title equals "Help" as
    // translated under the current mappings, then 100 ms more so the rest of the screen has
    // repainted before a capture.
    void setLanguage (const juce::String& id)
    {
        settings->setGuiLangId (id);
        ASSERT_TRUE (test::pumpUntil ([this]
                                      { return main->getMenuBarModel().getMenuBarNames()[2] == TRANS ("Help"); }));
        test::pumpFor (100);
    }

    /** Keeps a picture of a component and expects every text of it whole. */
    void keep (juce::Component& c, const juce::String& screen, const juce::String& language)
    {
        // Collects every text that does not fit its component; the failure message lists one per
        // line after the screen and language, such as "dialog-save-as in de:". It is an EXPECT, so
        // the picture is still saved for inspection.
        const auto cut = test::ui::findCutTexts (c);
        EXPECT_TRUE (cut.isEmpty()) << screen << " in " << language << ":\n  " << cut.joinIntoString ("\n  ");
        // The snapshot covers the whole component with its children, at scale 1.0.
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (test::ui::savePng (image, shots.getChildFile (screen + "-" + language + ".png")));
    }
};

TEST_F (ScreenLanguagesFixture, TheCollectionDrawerTheFactorySamplesTheGuideAndAnErrorBubble)
{
    auto& editor = main->getEditor();
    auto& browse = *editor.getBrowseView();
    ASSERT_TRUE (browse.isOpen());
    auto& samples = browse.getSamplePage();
    // The toggle on the sample page switches to the factory samples; the wait needs that page
    // visible and its tree root holding at least five items, so the picture shows a filled tree
    // rather than one still loading.
    samples.getToggle().triggerClick();
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { auto* root = samples.getFactoryPage().getTree().getRootItem(); return samples.getFactoryPage().isVisible() && root != nullptr && root->getNumSubItems() >= 5; }));

    auto& spotlight = *padkit::ui::Spotlight::getInstance();
    // A file named like audio whose content is plain text, used below to bring up the error
    // bubble.
    const auto notAudio = sources / "notes.wav";
    notAudio.replaceWithText ("not audio");

    for (const auto* language : languages)
    {
        SCOPED_TRACE (language);
        setLanguage (language);
        keep (*main, "drawer-factory", language);

        // The first and the last step of the BPM guide.
        editor.getSlotDetailView()->showBpmCalculationGuide();
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return spotlight.isVisible() && spotlight.getCurrentIndex() == 0; }));
        test::pumpFor (100);
        keep (*main, "guide-first", language);
        // Index 3 is the guide's last step; asking for index 4 goes past it, and the wait below
        // confirms that this closes the guide before the next capture.
        spotlight.show (3);
        test::pumpFor (100);
        keep (*main, "guide-last", language);
        spotlight.show (4);
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return ! spotlight.isVisible(); }));

        // A file that is not audio, dropped on a slot, explains itself in a bubble.
        EXPECT_FALSE (editor.getService().assignAudioFile (3, notAudio));
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return editor.getMessageManager().getBubble().isVisible(); }));
        test::pumpFor (100);
        keep (*main, "error-bubble", language);
        // Each poll moves the manual clock on by one full message duration, so the bubble times
        // out without real waiting; the wait also needs the desktop animator idle, so no fading
        // bubble shows in the next language's pictures. The limit is 10 s.
        ASSERT_TRUE (test::pumpUntil ([&]
                                      {
                                          clock.advance (padkit::ui::MessageManager::messageDurationMs);
                                          return ! editor.getMessageManager().getBubble().isVisible() && ! juce::Desktop::getInstance().getAnimator().isAnimating(); },
                                      10000));
    }
}

TEST_F (ScreenLanguagesFixture, EveryDialogTheProgressWindowAndTheAboutBox)
{
    // The fake drive's roots become the only volumes DialogHelper lists, so the drive selection
    // dialog shows one known drive.
    test::FakeDrive drive;
    DialogHelper::setVolumeListRoots (drive.roots());
    // A name check that accepts every name, passed wherever a dialog needs one.
    const auto accept = [] (const juce::String&)
    { return true; };

    // Pairs the picture name, saved as "dialog-<name>-<lang>.png", with a callback that only opens
    // the dialog; the loop below waits for the alert, captures it and closes it.
    struct Dialog
    {
        const char* name;
        std::function<void()> show;
    };

    const Dialog dialogs[] = {
        { "delete-bank", []
          { DialogHelper::showBankDeleteConfirmation ("Live Set", {}); } },
        { "delete-slot", []
          { DialogHelper::showSlotDeleteConfirmation ("Break Loop 96", {}); } },
        { "overwrite-slot", []
          { DialogHelper::showSlotOverwriteConfirmation ({}); } },
        { "apply-bpm", []
          { DialogHelper::showSlotDetailBpmApplyConfirmation (123.45, {}); } },
        { "collection-overwrite", [accept]
          { DialogHelper::showBankCollectionOverwriteOrSaveAs ([] {}, "Live Set", accept); } },
        { "save-as", [accept]
          { DialogHelper::showSaveAsDialog ("Live Set", accept, 16); } },
        { "name-empty", [accept]
          {
              // The save-as dialog is opened with an empty name and its first button pressed; the
              // wait is for the alert that follows to become modal, and that alert is the one
              // captured as "name-empty".
              DialogHelper::showSaveAsDialog ({}, accept, 16);
              DialogHelper::getAlertButton (*DialogHelper::getCurrentAlert(), 0)->triggerClick();
              test::pumpUntil ([]
                               { auto* a = DialogHelper::getCurrentAlert(); return a != nullptr && a->isCurrentlyModal(); });
          } },
        { "bpm-input", []
          { DialogHelper::showSlotDetailBpmInputDialog ([] (const juce::String&)
                                                        { return true; }); } },
        { "export-drive", []
          { DialogHelper::showDriveSelectionDialog (TRANS ("Export"), [] (juce::File) {}); } },
        { "export-no-drive", [&drive]
          {
              // The drive is unplugged only around the call, so the dialog is built with no drive
              // present while later dialogs and later languages find it plugged in again.
              drive.unplug();
              DialogHelper::showDriveSelectionDialog (TRANS ("Export"), [] (juce::File) {});
              drive.plug();
          } },
        { "restore", [this]
          { DialogHelper::onRestoreFileChosen (main->getEditor().getLongCommands(), sources / "backup.zip"); } },
        { "import", [this, &drive]
          { DialogHelper::onImportDriveChosen (main->getEditor().getLongCommands(), drive.mountPoint.get()); } },
        { "crash-report-offer", []
          { juce::AlertWindow::showAsync (TesseloApplication::makeCrashReportOffer(), std::function<void (int)>{}); } },
        { "data-folder-in-use", []
          { juce::AlertWindow::showAsync (TesseloApplication::makeDataFolderInUseAlert ("zento8 (process 4242) holds the lock."), std::function<void (int)>{}); } },
        { "about", [this]
          { main->getCommandManager().invokeDirectly (MainCommandTarget::aboutCommand, false); } },
    };

    for (const auto* language : languages)
    {
        SCOPED_TRACE (language);
        setLanguage (language);

        for (const auto& dialog : dialogs)
        {
            SCOPED_TRACE (dialog.name);
            dialog.show();
            // Waits for an alert to be modal and on screen; the extra 50 ms lets it finish
            // painting before the capture.
            ASSERT_TRUE (test::pumpUntil ([]
                                          { return modalAlert() != nullptr && modalAlert()->isShowing(); }));
            test::pumpFor (50);
            keep (*modalAlert(), juce::String ("dialog-") + dialog.name, language);
            // Closing the alert, deleting DialogHelper's resources and waiting until nothing is
            // modal must all happen before the next dialog, or the next wait could find this alert
            // and capture it under the wrong name.
            modalAlert()->exitModalState (0);
            test::pumpFor (20);
            DialogHelper::deleteAllResources();
            ASSERT_TRUE (test::pumpUntil ([]
                                          { return modalAlert() == nullptr; }));
        }

        // A long command behind its progress window, then its end.
        std::atomic<bool> release{ false };
        // The command's thread sets the bar to 40 %, then sleeps in 5 ms steps until the test sets
        // release or the thread is asked to exit, and only then shows the completion dialog; this
        // holds the progress window still for its picture.
        ASSERT_TRUE (DialogHelper::startCommand (TRANS ("Export"), TRANS ("*Do not remove the storage device until the processing is complete."), [&release] (juce::ThreadWithProgressWindow* window)
                                                 {
                                                     window->setProgress (0.4);
                                                     while (! release && ! window->threadShouldExit())
                                                         juce::Thread::sleep (5);
                                                     DialogHelper::showCommandCompleteDialog (window); }));
        // The progress window belongs to DialogHelper's command thread, which startCommand has
        // just created.
        auto& progress = DialogHelper::getCommandThread()->getProgressWindow();
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return progress.getAlertWindow() != nullptr && progress.getAlertWindow()->isShowing(); }));
        test::pumpFor (100);
        keep (*progress.getAlertWindow(), "dialog-progress", language);
        // Releasing the thread lets it show the completion dialog; the wait allows it up to 10 s.
        release = true;
        ASSERT_TRUE (test::pumpUntil ([]
                                      { auto* a = DialogHelper::getCurrentAlert(); return a != nullptr && a->isShowing(); },
                                      10000));
        test::pumpFor (50);
        keep (*DialogHelper::getCurrentAlert(), "dialog-completed", language);
        // The completion alert is released the same way as the dialogs above, and the wait keeps
        // the next language from starting while it is still modal.
        DialogHelper::deleteAllResources();
        ASSERT_TRUE (test::pumpUntil ([]
                                      { return modalAlert() == nullptr; }));
    }
}

TEST_F (ScreenLanguagesFixture, TheMenus)
{
    auto& editor = main->getEditor();
    auto& bar = main->getMenuBarModel();

    for (const auto* language : languages)
    {
        SCOPED_TRACE (language);
        setLanguage (language);

        // The menus are rebuilt inside the loop, so each is made under the mappings of the
        // language just set.
        std::pair<const char*, juce::PopupMenu> menus[] = {
            { "menu-file", bar.getMenuForIndex (0, bar.getMenuBarNames()[0]) },
            { "menu-edit", bar.getMenuForIndex (1, bar.getMenuBarNames()[1]) },
            { "menu-help", bar.getMenuForIndex (2, bar.getMenuBarNames()[2]) },
            { "menu-bank-row", editor.getBankView()->createContextMenu (0) },
            { "menu-slot-row", editor.getSlotView()->createContextMenu (0) },
        };

        for (auto& [name, menu] : menus)
        {
            SCOPED_TRACE (name);
            ASSERT_GT (menu.getNumItems(), 0);
            // The menu opens at a 1×1 area at (200, 200) of main, converted to screen coordinates
            // since the target area is given in screen space.
            menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (main->localAreaToGlobal (juce::Rectangle<int> (200, 200, 1, 1))));
            // Taken as soon as it shows: a menu closes by itself while no
            // window of the process has the focus.
            ASSERT_TRUE (test::pumpUntil ([&, name = name]
                                          {
                                              auto* c = juce::Component::getCurrentlyModalComponent();
                                              if (c == nullptr || ! c->isShowing())
                                                  return false;
                                              keep (*c, name, language);
                                              return true; }));
            // All menus are dismissed and the wait confirms it, so the next menu's poll cannot
            // capture this one.
            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE (test::pumpUntil ([]
                                          { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        }
    }
}

TEST_F (ScreenLanguagesFixture, TheUpdateOffer)
{
    // A local HTTP server stands in for the update site; its download address points back at the
    // same server, and release notes are served for three languages only.
    test::LoopbackHttpServer server;
    ASSERT_TRUE (server.isListening());
    server.setResponse ("/update-info.json", 200, R"({"version": "2.0.0.0001", "download_url": {"linux": ")" + server.urlFor ("/files/zento8.deb") + R"("}, "sha256": "00", "release_notes": {"en": "Faster loading.", "de": "Schnelleres Laden.", "ja": "読み込みが速くなりました。"}})");
    common::updater::Updater updater;
    updater.setUpdateInfoUrl (server.urlFor ("/update-info.json"));
    // The running version is set below the served 2.0.0.0001, so each fetch below leads to the
    // update offer.
    updater.setRunningVersion ("1.0.0.0336");

    for (const auto* language : languages)
    {
        SCOPED_TRACE (language);
        setLanguage (language);
        // The information is fetched again in every language, so the offer window is built under
        // that language's mappings.
        updater.fetchUpdateInfoAsync();
        // The fetch must have ended and its alert be showing; it may take up to 10 s.
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return ! updater.isProcessing() && updater.getAlertWindow() != nullptr && updater.getAlertWindow()->isShowing(); },
                                      10000));
        test::pumpFor (50);
        keep (*updater.getAlertWindow(), "dialog-update", language);
        // The offer is closed and the wait lasts until it has left the screen, before the other
        // answers are shown through the same alert window.
        updater.getAlertWindow()->exitModalState (0);
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return ! updater.getAlertWindow()->isShowing(); }));

        // The updater's other answers.
        const std::pair<const char*, std::function<void()>> answers[] = {
            { "dialog-update-none", [&]
              { updater.onNoUpdateAvailable (true); } },
            { "dialog-update-failed", [&]
              { updater.onUpdateCheckFailed (true); } },
            { "dialog-download-canceled", [&]
              { updater.onDownloadCanceled(); } },
            { "dialog-download-failed", [&]
              { updater.onDownloadFailed(); } },
            { "dialog-download-not-verified", [&]
              { updater.onDownloadNotVerified(); } },
        };

        for (const auto& [name, show] : answers)
        {
            SCOPED_TRACE (name);
            show();
            ASSERT_TRUE (test::pumpUntil ([&]
                                          { return updater.getAlertWindow() != nullptr && updater.getAlertWindow()->isShowing(); }));
            test::pumpFor (50);
            keep (*updater.getAlertWindow(), name, language);
            updater.getAlertWindow()->exitModalState (0);
            ASSERT_TRUE (test::pumpUntil ([&]
                                          { return ! updater.getAlertWindow()->isShowing(); }));
        }
    }
}
} // namespace
