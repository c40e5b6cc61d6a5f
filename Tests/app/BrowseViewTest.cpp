// The browse view in the editor, on a fresh data set: the drawer, banks saved
// into the collection by real drags from the bank list through the window,
// reordering, renaming, and screenshots of the pages.

#include "padkit/browse/BrowseView.h"
#include "AlertDriver.h"
#include "MainComponent.h"
#include "WindowTeardown.h"
#include "common/AppConstants.h"
#include "common/AppSettings.h"
#include "padkit/PadkitComponent.h"
#include "padkit/bank/BankView.h"
#include "padkit/browse/BankCollectionPage.h"
#include "padkit/browse/FactorySamplePage.h"
#include "padkit/browse/FileListTreeItem.h"
#include "padkit/browse/FileTreeComponent.h"
#include "padkit/browse/SamplePage.h"
#include "padkit/browse/UserSamplePage.h"
#include "padkit/dataset/PdkDataSet.h"
#include "padkit/dataset/PdkModel.h"
#include "padkit/service/PadkitService.h"
#include "padkit/slot/SlotPadPanel.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/MessageManager.h"
#include "padkit/ui/UiTestHelpers.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::browse::BankCollectionPage;
using padkit::browse::BrowseView;
using padkit::ui::DialogHelper;

// Builds a real MainComponent on the desktop over a fresh project folder, so the drags, dialogs
// and screenshots below run against the editor itself. SetUp and TearDown hold the shared state of
// the settings singleton and the project folder to one test each, so no test sees another's drawer
// state, collection or warning settings.
struct BrowseEditorFixture : ::testing::Test
{
    // Reset last in TearDown, after the window and the settings singleton are gone.
    std::unique_ptr<test::ScopedProjectDir> project;
    // Null until openEditor or a test builds it; TearDown checks for null before taking it off the
    // desktop.
    std::unique_ptr<MainComponent> main;

    // A missing DISPLAY fails the test here, before any component is built. English and both
    // warnings are set before the editor exists, so the texts the tests compare are English and
    // the overwrite and delete questions are asked.
    void SetUp() override
    {
        ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
        // Created after the DISPLAY check, so a test that stops there leaves no folder behind.
        project = std::make_unique<test::ScopedProjectDir>();
        auto* settings = common::AppSettingsSingleton::getInstance();
        settings->setGuiLangId ("en");
        settings->setWarnOverwriting (true);
        settings->setWarnDeleting (true);
    }

    // The drawer flag is stored before the editor is built, since the first test shows the view
    // takes its initial state from that setting. The editor is then sized to 1280x800, put on the
    // desktop with no style flags and shown. The loop is pumped for 100 ms so layout and any
    // asynchronous setup finish before the test looks.
    void openEditor (bool drawerOpen)
    {
        common::AppSettingsSingleton::getInstance()->setProperty (BrowseView::PidBankCollectionOpen, drawerOpen);
        main = std::make_unique<MainComponent>();
        main->setBounds (0, 0, 1280, 800);
        main->addToDesktop (0);
        main->setVisible (true);
        test::pumpFor (100);
    }

    // Order matters: leftover dialogs and fades are closed while the editor still exists. The
    // component leaves the desktop before it is destroyed. Deleting the settings singleton makes
    // the next test start from defaults, and the project folder goes last.
    void TearDown() override
    {
        test::app::closeDialogsAndFades();
        if (main != nullptr)
            main->removeFromDesktop();
        main.reset();
        common::AppSettingsSingleton::deleteInstance();
        project.reset();
    }

    // These accessors chain from main, so they need openEditor, or the test itself, to have built
    // it first.
    padkit::PadkitComponent& editor() { return main->getEditor(); }
    padkit::service::PadkitService& service() { return editor().getService(); }
    BrowseView& browse() { return *editor().getBrowseView(); }
    BankCollectionPage& page() { return browse().getCollectionPage(); }

    // Reads the name column of each entry in the page's order. Joined with "|" this gives a string
    // such as "D|A|B|C", which checks contents and order at once.
    juce::StringArray collectionNames()
    {
        juce::StringArray names;
        for (int i = 0; i < page().getNumEntries(); ++i)
            names.add (page().getText (BankCollectionPage::nameColumn, i));
        return names;
    }

    // Mouse events are injected through main's peer, so every position is converted from c's
    // coordinates into main's, as floats.
    juce::Point<float> inMain (juce::Component& c, juce::Point<int> p) { return main->getLocalPoint (&c, p).toFloat(); }

    // Feeds one raw mouse event to main's peer, as the window system would. Held buttons mean a
    // press or drag, and an empty set means a release. The pressure is 1.0 and the orientation 0.
    // Callers pass rising times so the framework sees one continuous gesture.
    void mouse (juce::Point<float> pos, juce::ModifierKeys buttons, juce::uint32 time)
    {
        main->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, buttons, 1.0f, 0.0f, time);
    }

    /** Presses on a bank row and releases over the collection's table, in steps. */
    void dragBankToCollection (int bankRow)
    {
        // The bank list scrolls while a drag leaves it along its lower edge.
        auto& bankTable = editor().getBankView()->getTable();
        // Row positions below are read in the table's own coordinates, which only match the screen
        // when the row is visible. Scrolling back to the top first undoes any scroll left by an
        // earlier drag.
        bankTable.scrollToEnsureRowIsOnscreen (0);
        test::pumpFor (20);
        // The press point is the row's vertical centre at x 120. With true, getRowPosition gives
        // the row relative to the table component.
        const auto from = inMain (bankTable, bankTable.getRowPosition (bankRow, true).getCentre().withX (120));
        // Released 40 px above the bottom of the collection table, inside it rather than on its
        // lower edge. The first save test then checks that no auto-scroll is left armed.
        const auto to = inMain (page().getTable(), { 150, page().getTable().getHeight() - 40 });
        // Twelve steps, 30 ms apart in event time, move the pointer from the press point to the
        // target. Each step pumps 5 ms so drag-and-drop can update its image and targets. At step
        // 6 the pointer is at from + (to - from) * 0.5, halfway.
        auto t = juce::Time::getMillisecondCounter();
        mouse (from, juce::ModifierKeys::leftButtonModifier, t);
        for (int step = 1; step <= 12; ++step)
        {
            mouse (from + (to - from) * ((float) step / 12.0f), juce::ModifierKeys::leftButtonModifier, t += 30);
            test::pumpFor (5);
        }
        // Empty modifiers release the button over the collection, which drops the bank there.
        mouse (to, {}, t += 30);
        // Waits up to 2 s for the bank view's drag to end, then 50 ms more. That lets whatever the
        // drop starts, a save or a dialog, begin before the caller checks.
        test::pumpUntil ([&]
                         { return ! editor().getBankView()->isDragAndDropActive(); },
                         2000);
        test::pumpFor (50);
    }

    /** The modal dialog on top, whether the helper made it or the framework's box. */
    juce::AlertWindow* alert()
    {
        // Takes the top modal component. The cast gives null when that component is not an
        // AlertWindow, so callers can poll this until a dialog comes up.
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        return dynamic_cast<juce::AlertWindow*> (modal);
    }

    /** The dialog on display, once it has come up. */
    juce::AlertWindow* waitForAlert()
    {
        // Dialogs after a drop open asynchronously, so this polls for up to 2 s and returns null
        // if none came.
        test::pumpUntil ([this]
                         { return alert() != nullptr; },
                         2000);
        return alert();
    }

    // Returns false when no dialog appeared. Any typed text goes into the editor named "text"
    // before the press, so the dialog's OK handler reads it. The result is whether
    // pressAlertButton found and pressed the labelled button.
    bool answer (const juce::String& buttonText, const juce::String& typed = {})
    {
        auto* a = waitForAlert();
        if (a == nullptr)
            return false;

        if (typed.isNotEmpty())
            a->getTextEditor ("text")->setText (typed);

        return test::app::pressAlertButton (a, buttonText);
    }

    // The text prefilled in the dialog's "text" box, such as "Groove(2)" when "Groove" is taken.
    // It is empty when there is no dialog or no such box.
    juce::String suggestedName()
    {
        auto* a = waitForAlert();
        return a != nullptr && a->getTextEditor ("text") != nullptr ? a->getTextEditor ("text")->getText() : juce::String();
    }

    // Snapshots main's whole area into the screenshot folder fixed at build time, creating the
    // folder if needed. A failed write fails the expectation but does not stop the test.
    void save (const juce::String& name)
    {
        const auto file = juce::File (ZENTO_SCREENSHOT_DIR).getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (test::ui::savePng (main->createComponentSnapshot (main->getLocalBounds(), true, 1.0f), file));
    }
};
} // namespace

// Unlike openEditor, this clears the stored flag to a void var to test the default. Nothing is
// pumped before the first checks, so they see the state right after construction.
TEST_F (BrowseEditorFixture, TheDrawerStartsShutOpensInHalfASecondAndRemembers)
{
    common::AppSettingsSingleton::getInstance()->setProperty (BrowseView::PidBankCollectionOpen, juce::var());
    main = std::make_unique<MainComponent>();
    main->setBounds (0, 0, 1280, 800);
    main->addToDesktop (0);
    main->setVisible (true);

    EXPECT_FALSE (browse().isOpen());
    // A shut drawer has zero width and is disabled. The sample page starts right of the toggle
    // strip plus 20 px.
    EXPECT_EQ (page().getWidth(), 0);
    EXPECT_FALSE (page().isEnabled());
    EXPECT_EQ (browse().getOpenCloseButton().getTooltip(), "Show BANK COLLECTION");
    EXPECT_EQ (browse().getSamplePage().getX(), BrowseView::buttonWidth + 20);

    // A bank dragged over the shut strip opens it; the toggle follows at the end.
    auto& strip = dynamic_cast<juce::DragAndDropTarget&> (browse().getOpenCloseButton());
    // A description starting "Bank_" marks a drag from the bank list and opens the strip. One
    // starting "BankCollection_" comes from the collection itself and is ignored.
    const juce::DragAndDropTarget::SourceDetails bankDrag ("Bank_0,", &browse(), {});
    EXPECT_TRUE (strip.isInterestedInDragSource (bankDrag));
    EXPECT_FALSE (strip.isInterestedInDragSource ({ "BankCollection_0,x", &browse(), {} }));
    strip.itemDragEnter (bankDrag);
    EXPECT_FALSE (browse().isOpen()); // clicked as a user would: asynchronously
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return browse().isOpen(); },
                                  2000));

    // Only once the animation stops does the page fill the drawer at the view's left edge. The
    // open flag is stored in the settings, which is what a later editor reads at start.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return ! browse().getAnimator().isRunning(); },
                                  2000));
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (0, 0, BrowseView::drawerWidth, browse().getHeight()));
    EXPECT_TRUE (page().isEnabled());
    EXPECT_TRUE (browse().getOpenCloseButton().getToggleState());
    EXPECT_EQ (browse().getOpenCloseButton().getTooltip(), "Hide BANK COLLECTION");
    EXPECT_TRUE ((bool) common::AppSettingsSingleton::getInstance()->getProperty (BrowseView::PidBankCollectionOpen, false));

    // Over an open strip a bank drag does nothing; a click shuts it.
    strip.itemDragEnter (bankDrag);
    strip.itemDropped (bankDrag);
    test::pumpFor (50);
    EXPECT_TRUE (browse().isOpen());
    // triggerClick shuts the drawer as a user click would. The wait needs both the shut state and
    // the end of the animation before the position is checked.
    browse().getOpenCloseButton().triggerClick();
    test::pumpUntil ([&]
                     { return ! browse().isOpen() && ! browse().getAnimator().isRunning(); },
                     2000);
    // Shut means the page has slid fully out of view, its right edge at 0. Passing true as the
    // default to getProperty makes a missing value fail the check.
    EXPECT_EQ (page().getRight(), 0);
    EXPECT_FALSE ((bool) common::AppSettingsSingleton::getInstance()->getProperty (BrowseView::PidBankCollectionOpen, true));
}

// Every save here goes through a real mouse drag, so the whole path runs, from the bank list's
// drag source to the collection's drop handling and its dialogs. The capacity label reads
// entries/capacity.
TEST_F (BrowseEditorFixture, BanksDraggedIntoTheCollectionAreSavedOverwrittenOrSavedAs)
{
    openEditor (true);
    EXPECT_EQ (page().getCapacityLabel().getText(), "0/100");
    save ("browse-collection-empty");

    // With a name that is free in the collection, the drop saves at once and no dialog is shown.
    service().changeBankName (1, "Groove");
    dragBankToCollection (1);
    EXPECT_FALSE (page().getTable().isAutoScrollArmed());
    EXPECT_EQ (collectionNames().joinIntoString ("|"), "Groove");
    EXPECT_EQ (page().getCapacityLabel().getText(), "1/100");
    EXPECT_EQ (alert(), nullptr);

    // The same name again: overwrite or save as, with a free numbered name.
    dragBankToCollection (1);
    ASSERT_NE (waitForAlert(), nullptr);
    EXPECT_TRUE (answer ("Save As"));
    EXPECT_EQ (suggestedName(), "Groove(2)");
    EXPECT_TRUE (answer ("OK"));
    EXPECT_EQ (collectionNames().joinIntoString ("|"), "Groove|Groove(2)");

    dragBankToCollection (1);
    EXPECT_TRUE (answer ("Save As"));
    // With Groove and Groove(2) taken, the suggestion moves on to the next free number, Groove(3).
    // Cancel then adds nothing, leaving 2 entries.
    EXPECT_EQ (suggestedName(), "Groove(3)");
    EXPECT_TRUE (answer ("Cancel"));
    EXPECT_EQ (page().getNumEntries(), 2);

    // Renaming bank 1 to an existing entry's name and choosing Overwrite replaces that entry in
    // place. The list keeps its two names and their order.
    service().changeBankName (1, "Groove(2)");
    dragBankToCollection (1);
    EXPECT_TRUE (answer ("Overwrite"));
    EXPECT_EQ (collectionNames().joinIntoString ("|"), "Groove|Groove(2)");

    // A bank without a name is saved under a name the user confirms.
    dragBankToCollection (4);
    EXPECT_EQ (suggestedName(), "Untitled BANK");
    EXPECT_TRUE (answer ("OK"));
    dragBankToCollection (5);
    EXPECT_EQ (suggestedName(), "Untitled BANK(2)");
    EXPECT_FALSE (page().saveAs (5, "Groove")); // a taken name is refused
    EXPECT_TRUE (answer ("Cancel"));
    // Only the first untitled save was confirmed, so one "Untitled BANK" ends the list.
    EXPECT_EQ (collectionNames().joinIntoString ("|"), "Groove|Groove(2)|Untitled BANK");
    save ("browse-collection-open");

    // Full: the label says so and one more bank is refused with a message.
    for (int i = page().getNumEntries(); i < 100; ++i)
        ASSERT_TRUE (service().addToCollection (0, -1, "Set " + juce::String (i)));
    test::pumpFor (50);
    EXPECT_EQ (page().getCapacityLabel().getText(), "100/100");
    service().changeBankName (2, "One too many");
    dragBankToCollection (2);
    // A full collection refuses the drop: the count stays at 100 and the refusal arrives as a
    // queued text in the editor's message manager, which the wait polls for.
    EXPECT_EQ (page().getNumEntries(), 100);
    EXPECT_FALSE (collectionNames().contains ("One too many"));
    EXPECT_TRUE (test::pumpUntil ([this]
                                  { return editor().getMessageManager().getQueuedTexts().contains ("The maximum number of saves has been reached."); }))
        << editor().getMessageManager().getQueuedTexts().joinIntoString (" | ");
}

TEST_F (BrowseEditorFixture, EntriesMoveToAGapRenameAndDeleteWithConfirmation)
{
    openEditor (true);
    for (const auto* name : { "A", "B", "C", "D" })
        ASSERT_TRUE (service().addToCollection (0, -1, name));
    test::pumpFor (20);
    auto& table = page().getTable();

    // Drives the table's drop target directly instead of the mouse. Interest is asserted first,
    // the move sets the insertion point from y, and the drop acts on it. The description carries
    // the source index and name.
    const auto dropAt = [&] (const juce::String& description, int y)
    {
        const juce::DragAndDropTarget::SourceDetails details (description, &table, { 100, y });
        ASSERT_TRUE (table.isInterestedInDragSource (details));
        table.itemDragMove (details);
        table.itemDropped (details);
    };

    // Rows are 28 px high, so y 3 falls in the gap above row 0, and D moves to the front.
    dropAt ("BankCollection_3,D", 3); // the gap before entry 0
    EXPECT_EQ (collectionNames().joinIntoString ("|"), "D|A|B|C");
    // 2 * 28 + 3 = 59 is the gap just above row 2, where B already sits. The drop changes nothing
    // and the insertion index is cleared to -1.
    dropAt ("BankCollection_2,B", 2 * 28 + 3); // its own gap: nothing
    EXPECT_EQ (collectionNames().joinIntoString ("|"), "D|A|B|C");
    EXPECT_EQ (table.getInsertionIndex(), -1);

    // Renaming to nothing or to another entry's name restores the name.
    page().onNameEdited (1, "");
    page().onNameEdited (1, "D");
    EXPECT_EQ (collectionNames().joinIntoString ("|"), "D|A|B|C");
    // A new name that no other entry has is taken as it is.
    page().onNameEdited (1, "Alpha");
    EXPECT_EQ (collectionNames().joinIntoString ("|"), "D|Alpha|B|C");

    // Backspace on a selected row asks first.
    table.selectRow (2);
    // The key goes to the table directly. With row 2 (B) selected it opens the delete question,
    // and Yes removes only that entry.
    table.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    ASSERT_NE (waitForAlert(), nullptr);
    EXPECT_EQ (waitForAlert()->getName(), "Delete BANK");
    EXPECT_TRUE (waitForAlert()->getDescription().contains ("Are you sure you want to delete 'B'?")) << waitForAlert()->getDescription();
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_EQ (collectionNames().joinIntoString ("|"), "D|Alpha|C");

    // A bank drag outlines the table in orange until it leaves.
    const juce::DragAndDropTarget::SourceDetails bankDrag ("Bank_0,", editor().getBankView(), { 10, 10 });
    table.itemDragEnter (bankDrag);
    // The highlight colour is read from the tree's selected-item background colour instead of
    // being written out.
    EXPECT_EQ (table.findColour (juce::ListBox::outlineColourId), table.findColour (juce::TreeView::selectedItemBackgroundColourId));
    table.itemDragExit (bankDrag);
    EXPECT_EQ (table.findColour (juce::ListBox::outlineColourId), juce::Colour (0xff333333));
}

TEST_F (BrowseEditorFixture, UserFilesPinnedFoldersAndAFactorySampleDraggedOntoAPad)
{
    // A home of our own, so the user page shows known folders.
    const test::ScopedTempDir home;
    // Each file holds a single character; only the names and folders matter to the tree.
    for (const auto* path : { "Music/Drums/kick.wav", "Music/Drums/snare.wav", "Music/loop 120.wav", "Desktop/take.flac", "Samples/Live/hit.wav" })
    {
        (home / path).getParentDirectory().createDirectory();
        (home / path).replaceWithText ("x");
    }
    // HOME points at the temporary folder only while openEditor builds the editor, and is restored
    // right after. The folders the user page lists are therefore the ones made above.
    const auto oldHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    setenv ("HOME", home.get().getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    // The pinned folder is stored before the editor exists. It then appears among the pinned
    // paths, not among the sources.
    common::AppSettingsSingleton::getInstance()->setProperty (padkit::browse::UserSamplePage::PidPinnedFolders,
                                                              juce::Array<juce::var>{ (home / "Samples").getFullPathName() });
    openEditor (false);
    setenv ("HOME", oldHome.toRawUTF8(), 1);

    auto& samples = browse().getSamplePage();
    auto& user = samples.getUserPage();
    EXPECT_EQ (samples.getToggle().getTooltip(), "Click to view ZENTO-8's built-in sound sources.");
    EXPECT_EQ (user.getSourceNames().joinIntoString ("|"), "Home|Music|Desktop");
    EXPECT_EQ (user.getPinnedPaths().joinIntoString ("|"), (home / "Samples").getFullPathName());

    // Open Music and its Drums folder, and the pinned folder, as a user would.
    const auto openRow = [&] (const juce::File& folder)
    {
        // Depth-first search for a row whose unique name is the folder's full path and that can
        // hold children. A file row with the same path cannot match.
        std::function<juce::TreeViewItem*(juce::TreeViewItem&)> find = [&] (juce::TreeViewItem& item) -> juce::TreeViewItem*
        {
            if (item.getUniqueName() == folder.getFullPathName() && item.mightContainSubItems())
                return &item;
            for (int i = 0; i < item.getNumSubItems(); ++i)
                if (auto* found = find (*item.getSubItem (i)))
                    return found;
            return nullptr;
        };
        juce::TreeViewItem* row = nullptr;
        // Rows load asynchronously, so the search repeats while pumping until the row exists.
        // Opening it fills its children later, which is awaited the same way.
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return (row = find (*user.getTree().getRootItem())) != nullptr; }));
        row->setOpen (true);
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return row->getNumSubItems() > 0; }));
    };
    openRow (home / "Music");
    // Drums lies under Music, so Music must be opened first for the Drums row to exist.
    openRow (home / "Music/Drums");
    openRow (home / "Samples");
    test::pumpFor (200);
    save ("browse-user-page");

    // The toggle swaps in the factory page and detaches the user page, which is left with no
    // parent. The tooltip flips to offer the way back.
    samples.getToggle().triggerClick();
    test::pumpFor (50);
    EXPECT_TRUE (samples.getFactoryPage().isVisible());
    EXPECT_EQ (user.getParentComponent(), nullptr);
    EXPECT_EQ (samples.getToggle().getTooltip(), "Click to view files on your computer.");

    // The factory samples are there, and a folder opens.
    auto& tree = samples.getFactoryPage().getTree();
    // At least five top folders must load before Kicks is looked up. Opening Kicks must then show
    // exactly four entries.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return tree.getRootItem() != nullptr && tree.getRootItem()->getNumSubItems() >= 5; }));
    auto* kicks = tree.findItem (common::AppConstants::getFactorySamplesDir().getChildFile ("Kicks"));
    ASSERT_NE (kicks, nullptr);
    kicks->setOpen (true);
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return kicks->getNumSubItems() == 4; }));
    test::pumpFor (100);

    // Drag Kick_Deep onto pad C through the window: the slot takes the file.
    auto* deep = tree.findItem (common::AppConstants::getFactorySamplesDir().getChildFile ("Kicks/Kick_Deep.wav"));
    ASSERT_NE (deep, nullptr);
    // Slot panel 2 is pad C; its button is the drop target.
    auto& pad = editor().getSlotPadPanel (2)->getPadButton();
    // The drag starts at x 150 on the row's centre line. A screenshot at step 6, halfway, captures
    // the drag image over the editor.
    const auto from = inMain (tree, deep->getItemPosition (true).getCentre().withX (150));
    const auto to = inMain (pad, pad.getLocalBounds().getCentre());
    auto t = juce::Time::getMillisecondCounter();
    mouse (from, juce::ModifierKeys::leftButtonModifier, t);
    for (int step = 1; step <= 12; ++step)
    {
        mouse (from + (to - from) * ((float) step / 12.0f), juce::ModifierKeys::leftButtonModifier, t += 30);
        test::pumpFor (5);
        if (step == 6)
            save ("browse-factory-page");
    }
    mouse (to, {}, t += 30);
    // The panel and its button are polled until both are enabled again, for up to 5 s. The model
    // is then read directly: bank 0's third slot must point at an existing audio file and carry
    // the sample's name without its extension.
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return editor().getSlotPadPanel (2)->isEnabled() && editor().getSlotPadPanel (2)->getPadButton().isEnabled(); },
                                  5000));
    const auto slot = service().getDataSet().getModel()->getBankList()[0]->getSlotList()[2];
    EXPECT_TRUE (slot->getActualAudioFilePath().existsAsFile());
    EXPECT_EQ (slot->getSlotName(), "Kick_Deep");
    test::pumpFor (100);
    save ("browse-factory-sample-on-pad");
}
