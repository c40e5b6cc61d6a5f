// The main window's content in-process: the editor root's layout, the menus
// with their greying, the About box, tooltips and the language.

#include "MainComponent.h"
#include "common/AppConstants.h"
#include "common/AppSettings.h"
#include "padkit/service/PadkitService.h"
#include "padkit/ui/DialogHelper.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// One top-level popup item flattened into its id, greying and text, so that the tests can compare
// the order and state of the menu items.
struct MenuEntry
{
    int commandID = 0; // 0 for a separator
    bool enabled = false;
    juce::String text;
};

// Walks the menu's items in order, with separators mapped to 0, so that a File menu reads as a
// sequence such as 1, 2, 0, 3.
std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({ item.isSeparator ? 0 : item.itemID, item.isEnabled, item.text });
    }
    return entries;
}

std::vector<int> idsOf (const std::vector<MenuEntry>& entries)
{
    std::vector<int> ids;
    for (const auto& e : entries)
        ids.push_back (e.commandID);
    return ids;
}

// Returns the first entry with that id. A missing id records a non-fatal failure and also returns
// false, so a missing item never passes as enabled.
bool isEnabled (const std::vector<MenuEntry>& entries, int commandID)
{
    for (const auto& e : entries)
        if (e.commandID == commandID)
            return e.enabled;
    ADD_FAILURE() << "no item " << commandID;
    return false;
}

// The settings singleton is set to English with tooltips on before MainComponent is built, so
// every test starts from known menus and an existing tooltip window. TearDown destroys the
// component before deleting the singleton, so each test gets fresh settings.
struct MainComponentFixture : ::testing::Test
{
    test::ScopedProjectDir project;
    std::unique_ptr<MainComponent> main;

    void SetUp() override
    {
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");
        common::AppSettingsSingleton::getInstance()->setShowTooltips (true);
        main = std::make_unique<MainComponent>();
    }

    void TearDown() override
    {
        main.reset();
        common::AppSettingsSingleton::deleteInstance();
    }

    // Rebuilds the menu from the model on every call; a vector kept from an earlier call does not
    // show later greying.
    std::vector<MenuEntry> menu (int index) { return entriesOf (main->getMenuBarModel().getMenuForIndex (index, {})); }
};

// Three upper panels share the width left after four 10-pixel margins. At 1280 each is (1280 − 40)
// / 3 ≈ 413.3 wide. The browser starts at 10 + 350 + 30 = 390 and ends 34 pixels above the bottom.
// The width 1921 leaves a remainder, so rounding is checked within one pixel.
TEST_F (MainComponentFixture, EditorGridKeepsTheUpperRowAt350AndSharesTheWidthEqually)
{
    auto& editor = main->getEditor();

    for (const int width : { 1280, 1600, 1921 })
    {
        SCOPED_TRACE (width);
        main->setSize (width, 800);

        const auto bank = editor.getBankViewArea(), slot = editor.getSlotViewArea(), detail = editor.getSlotDetailViewArea(), browse = editor.getBrowseViewArea();
        EXPECT_EQ (editor.getWidth(), width);
        EXPECT_EQ (bank.getPosition(), juce::Point<int> (10, 10));
        for (const auto& r : { bank, slot, detail })
        {
            EXPECT_EQ (r.getHeight(), 350);
            EXPECT_NEAR (r.getWidth(), (width - 40) / 3.0, 1.0);
        }
        EXPECT_NEAR (slot.getX() - bank.getRight(), 10, 1);
        EXPECT_NEAR (detail.getRight(), width - 10, 1);
        EXPECT_EQ (browse.getY(), 10 + 350 + 30);
        EXPECT_EQ (browse.getBottom(), editor.getHeight() - 34);
        EXPECT_EQ (browse.getX(), 10);
        EXPECT_NEAR (browse.getRight(), width - 10, 1);

        const auto arrow = editor.getFirstArrowArea().toNearestInt();
        // The first arrow fills the gap between the bank and slot panels and is centred in the
        // 350-pixel row: 26 tall at y = 10 + 162 = 172.
        EXPECT_EQ (arrow, juce::Rectangle<int> (bank.getRight(), 10 + (350 - 26) / 2, slot.getX() - bank.getRight(), 26));
        EXPECT_EQ (editor.getSecondArrowArea().toNearestInt().getX(), slot.getRight());

        const auto host = editor.getMessageHost().getBounds();
        // The message host is 800 wide, centred, and sits 7 pixels into the bottom band with a
        // height of 20.
        EXPECT_EQ (host, juce::Rectangle<int> ((width - 800) / 2, editor.getHeight() - 34 + 7, 800, 20));
    }

    // Below the editor's minimum the viewport scrolls instead of squeezing.
    main->setSize (1000, 500);
    // Below its minimum the editor stays at the minimum width. Its height is the minimum less the
    // menu bar, so the minimum height includes the menu bar.
    EXPECT_EQ (editor.getWidth(), MainComponent::minimumEditorWidth);
    EXPECT_EQ (editor.getHeight(), MainComponent::minimumEditorHeight - main->getMenuBar().getHeight());
}

TEST_F (MainComponentFixture, EditorPaintsArrowsAndTheBlackBand)
{
    main->setSize (1280, 800);
    auto& editor = main->getEditor();
    // The snapshot includes child components at scale 1, so pixel coordinates match the editor's
    // own.
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

    const auto arrow = editor.getFirstArrowArea();
    EXPECT_EQ (image.getPixelAt ((int) arrow.getX() + 2, (int) arrow.getCentreY()), juce::Colour (0xff232323));
    EXPECT_EQ (image.getPixelAt (600, editor.getBrowseViewArea().getY() - 5), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (600, editor.getHeight() - 2), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (600, 5), editor.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

TEST_F (MainComponentFixture, MenusHoldTheCommandsInOrderWithTheirGreying)
{
    EXPECT_EQ (main->getMenuBarModel().getMenuBarNames(), juce::StringArray ({ "File", "Edit", "Help" }));

    auto file = menu (0);
    // Separators split the File items into groups 1 and 2, then 3 and 4, then 5, then 6. Item 5 is
    // left out of the loop because its greying is tested below.
    EXPECT_EQ (idsOf (file), std::vector<int> ({ 1, 2, 0, 3, 4, 0, 5, 0, 6 }));
    for (const int id : { 1, 2, 3, 4, 6 })
        EXPECT_TRUE (isEnabled (file, id)) << id;
    EXPECT_EQ (file[0].text, "Export");
    // Index 4 counts the separator at index 2, so this is command 4.
    EXPECT_EQ (file[4].text, "Restore");

    // A page without an address is left out of the menu: never a dead link.
    auto help = menu (2);
    // The expected Help ids depend on the build. Item 7 is present only with a manual and item 8
    // only with a privacy address, with a separator only if either is present. With neither, the
    // list is 9, 0, 10.
    std::vector<int> helpIds;
    if (MainCommandTarget::hasManual())
        helpIds.push_back (7);
    if (common::AppConstants::getWebPrivacyPolicyUrl().isNotEmpty())
        helpIds.push_back (8);
    if (! helpIds.empty())
        helpIds.push_back (0);
    helpIds.insert (helpIds.end(), { 9, 0, 10 });
    EXPECT_EQ (idsOf (help), helpIds);
    EXPECT_EQ (help.back().text, "About " + common::AppConstants::getAppName());
    EXPECT_TRUE (isEnabled (help, 10));
    // An index past the last menu yields an empty menu.
    EXPECT_TRUE (main->getMenuBarModel().getMenuForIndex (3, {}).getNumItems() == 0);

    // Preferences: greyed while the panel is shown (or absent).
    auto& target = main->getMainCommandTarget();
    // Uses the File menu read earlier, when the default preferences panel existed.
    EXPECT_TRUE (isEnabled (file, 5));
    target.setPreferencesComponent (nullptr);
    EXPECT_FALSE (isEnabled (menu (0), 5));
    auto panel = std::make_unique<juce::Component>();
    auto* panelPtr = panel.get();
    target.setPreferencesComponent (std::move (panel));
    EXPECT_TRUE (isEnabled (menu (0), 5));
    // Showing the panel through the command greys item 5 until the panel is hidden again.
    ASSERT_TRUE (main->getCommandManager().invokeDirectly (5, false));
    EXPECT_TRUE (panelPtr->isVisible());
    EXPECT_FALSE (isEnabled (menu (0), 5));
    panelPtr->setVisible (false);
    EXPECT_TRUE (isEnabled (menu (0), 5));

    // Check for Updates: greyed while the updater is busy (or absent).
    EXPECT_FALSE (isEnabled (help, 9));
    bool busy = false;
    int started = 0;
    target.setUpdateCheck ([&]
                           { return busy; },
                           [&]
                           { ++started; });
    EXPECT_TRUE (isEnabled (menu (2), 9));
    busy = true;
    EXPECT_FALSE (isEnabled (menu (2), 9));
    busy = false;
    ASSERT_TRUE (main->getCommandManager().invokeDirectly (9, false));
    EXPECT_EQ (started, 1);
}

TEST_F (MainComponentFixture, EditMenuNamesTheActionAndItsKeysUndoAndRedo)
{
    auto& service = main->getEditor().getService();
    auto edit = menu (1);
    // Item 11 is Undo and item 12 is Redo; both are greyed while nothing has been done.
    EXPECT_EQ (idsOf (edit), std::vector<int> ({ 11, 12 }));
    EXPECT_FALSE (isEnabled (edit, 11));
    EXPECT_FALSE (isEnabled (edit, 12));
    EXPECT_EQ (edit[0].text, "Undo");
    EXPECT_EQ (edit[1].text, "Redo");

    const auto before = service.getDataSet().getModel()->getBankList().getUnchecked (0)->getBankName();
    ASSERT_TRUE (service.changeBankName (0, "Live"));
    edit = menu (1);
    EXPECT_TRUE (isEnabled (edit, 11));
    // An undoable action puts its own quoted name into the Undo text.
    EXPECT_EQ (edit[0].text, "Undo \"Rename BANK\"");

    // The key mappings are driven directly against the main component, so the shortcuts are tested
    // through the command manager. Command+Z undoes; both Command+Shift+Z and Command+Y redo, as
    // the sequence below shows.
    auto* keys = main->getCommandManager().getKeyMappings();
    const auto press = [&] (int key, juce::ModifierKeys mods)
    { return keys->keyPressed (juce::KeyPress (key, mods, 0), main.get()); };
    const auto command = juce::ModifierKeys::commandModifier;
    const auto bankName = [&]
    { return main->getEditor().getService().getDataSet().getModel()->getBankList().getUnchecked (0)->getBankName(); };

    ASSERT_TRUE (press ('z', command));
    EXPECT_EQ (bankName(), before);
    edit = menu (1);
    EXPECT_FALSE (isEnabled (edit, 11));
    EXPECT_EQ (edit[1].text, "Redo \"Rename BANK\"");

    ASSERT_TRUE (press ('z', command | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (bankName(), "Live");
    ASSERT_TRUE (press ('z', command));
    ASSERT_TRUE (press ('y', command));
    EXPECT_EQ (bankName(), "Live");

    // The menu follows the language, the action's name included.
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("de");
    // Pumps the message loop so that the language change reaches the menu model before it is read.
    test::pumpFor (100);
    EXPECT_EQ (menu (1)[0].text, juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9e"
                                                                       "BANK umbenennen"
                                                                       "\xe2\x80\x9c"
                                                                       " r\xc3\xbc"
                                                                       "ckg\xc3\xa4"
                                                                       "ngig machen")));
    // Sets English back, as the fixture expects at the start of every test.
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");
    test::pumpFor (100);
}

// Without a web address Help > Manual opens the shipped page with the
// desktop's handler; a language without its own manual falls back to English.
TEST_F (MainComponentFixture, ManualOpensTheShippedPageInTheInterfaceLanguageOrEnglish)
{
    // With a web address the manual opens as a URL, which this test does not cover.
    if (common::AppConstants::getWebManualUrl().isNotEmpty())
        GTEST_SKIP() << "built with a web manual address";

    const auto english = common::AppConstants::getManualDir().getChildFile ("en/index.html");
    ASSERT_TRUE (english.existsAsFile()) << "the manual is not beside the executable";
    EXPECT_TRUE (english.loadFileAsString().contains ("<html"));

    auto& target = main->getMainCommandTarget();
    juce::Array<juce::File> opened;
    // The file and URL openers are replaced with recorders so that nothing is launched; any URL
    // open fails the test.
    target.openFile = [&] (const juce::File& file)
    { opened.add (file); };
    target.openUrl = [] (const juce::URL& url)
    { ADD_FAILURE() << "opened " << url.toString (false); };

    auto* settings = common::AppSettingsSingleton::getInstance();
    const auto language = settings->getGuiLangId();

    for (const auto* id : { "en", "ja" })
    {
        settings->setGuiLangId (id);
        EXPECT_TRUE (isEnabled (menu (2), 7)) << id;
        ASSERT_TRUE (main->getCommandManager().invokeDirectly (7, false)) << id;
    }

    settings->setGuiLangId (language);
    const auto japanese = common::AppConstants::getManualDir().getChildFile ("ja/index.html");
    // English opens first, then Japanese if the shipped manual has that page, or else English
    // again.
    EXPECT_EQ (opened, juce::Array<juce::File> ({ english, japanese.existsAsFile() ? japanese : english }));
}

TEST_F (MainComponentFixture, FileMenuCommandsOpenTheirDialogs)
{
    auto& commands = main->getCommandManager();

    // Command 3 leaves a file chooser in DialogHelper, and command 1 an alert named Export.
    ASSERT_TRUE (commands.invokeDirectly (3, false));
    ASSERT_NE (padkit::ui::DialogHelper::getFileChooser(), nullptr);
    ASSERT_TRUE (commands.invokeDirectly (1, false));
    auto* alert = padkit::ui::DialogHelper::getCurrentAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Export");
    test::pumpFor (100);
    // Removes the chooser and alert so that they do not carry over into later tests.
    padkit::ui::DialogHelper::deleteAllResources();
}

TEST_F (MainComponentFixture, AboutShowsVersionCopyrightAndAFreshLicenceViewerEachTime)
{
    auto& target = main->getMainCommandTarget();
    auto* about = target.getAboutBox();
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getName(), common::AppConstants::getAppName());
    EXPECT_EQ (about->getDescription(), about->getName() + ". " + common::AppConstants::getAppVersion() + "\r\n\r\n" + common::AppConstants::getAppCopyright());

    const auto licence = common::AppConstants::getSoftwareLicenseFile().loadFileAsString();
    ASSERT_TRUE (licence.isNotEmpty());

    // Two rounds check that each opening attaches a new licence viewer 480 wide, showing the whole
    // licence text, and that closing the box removes it. The viewer is removed asynchronously,
    // hence the pumping; no custom components are left behind for the next round.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE (main->getCommandManager().invokeDirectly (10, false));
        ASSERT_TRUE (about->isCurrentlyModal());
        auto* viewer = target.getLicenseTextEditor();
        ASSERT_NE (viewer, nullptr);
        EXPECT_EQ (viewer->getParentComponent(), about);
        EXPECT_EQ (viewer->getText(), licence);
        EXPECT_EQ (viewer->getWidth(), 480);

        padkit::ui::DialogHelper::getAlertButton (*about, 0)->triggerClick();
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return target.getLicenseTextEditor() == nullptr; }));
        EXPECT_FALSE (about->isVisible());
        EXPECT_EQ (about->getNumCustomComponents(), 0);
    }
}

TEST_F (MainComponentFixture, TooltipsFollowTheSettingAtOnce)
{
    auto* settings = common::AppSettingsSingleton::getInstance();
    EXPECT_TRUE (main->hasTooltipWindow());
    settings->setShowTooltips (false);
    // The tooltip window is created or removed after the setting changes, so the test waits for it
    // instead of checking at once.
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return ! main->hasTooltipWindow(); }));
    settings->setShowTooltips (true);
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return main->hasTooltipWindow(); }));
}

TEST_F (MainComponentFixture, MenusFollowTheInterfaceLanguage)
{
    auto* settings = common::AppSettingsSingleton::getInstance();
    settings->setGuiLangId ("de");
    test::pumpFor (100);
    EXPECT_EQ (main->getMenuBarModel().getMenuBarNames(), juce::StringArray ({ "Datei", "Bearbeiten", "Hilfe" }));
    EXPECT_EQ (menu (0)[0].text, "Exportieren");
    EXPECT_EQ (menu (2).back().text, juce::String (juce::CharPointer_UTF8 ("\xc3\x9c"
                                                                           "ber "))
                                         + common::AppConstants::getAppName());

    // Switching back to English must also turn the menu text back.
    settings->setGuiLangId ("en");
    test::pumpFor (100);
    EXPECT_EQ (menu (0)[0].text, "Export");
}
} // namespace
