// The bank list in-process, over a real service and view model on a fresh
// data set: what it draws, and every gesture driven as the window system or
// the keyboard delivers it, down to the data set.

#include "padkit/bank/BankView.h"
#include "AlertDriver.h"
#include "MainComponent.h"
#include "WindowTeardown.h"
#include "common/AppSettings.h"
#include "padkit/PadkitComponent.h"
#include "padkit/ServiceFixture.h"
#include "padkit/bank/EditableTextCustomComponent.h"
#include "padkit/bank/FavoriteColumnCustomComponent.h"
#include "padkit/bank/NumberColumnCustomComponent.h"
#include "padkit/bank/TimeColumnCustomComponent.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/UiTestHelpers.h"

namespace
{
using padkit::bank::BankView;
using padkit::ui::DialogHelper;

// The view's size on the desktop; the layout checks derive from it, e.g. the export button's x of
// (413 - 270) / 2 = 71 by integer division.
constexpr int viewWidth = 413, viewHeight = 350;
// Top-left of the table inside the view, matching the bounds the first test asserts; rowPoint and
// the pixel probes add it to turn table rows into view coordinates.
constexpr int tableX = 10, tableY = 35;

// Puts a BankView on the desktop as its own window over the base fixture's service and view model,
// registers it as their observer, and offers helpers that reach the table, its cells, keys and raw
// mouse events.
struct BankViewFixture : test::ServiceFixture
{
    using DraggableTable = padkit::bank::DraggableTableListBox;

    // Declared before the two members that use it, so it is destroyed after them; TearDown also
    // resets them explicitly in that order.
    padkit::LookAndFeel lookAndFeel;
    // Held by pointer so it is installed only after the display check passes and can be released
    // in TearDown before the look-and-feel it points to.
    std::unique_ptr<test::ui::ScopedDefaultLookAndFeel> defaultLookAndFeel;
    std::unique_ptr<BankView> view;

    // A fatal assertion here ends SetUp early and gtest skips the test body, but TearDown still
    // runs, which is why it checks the view for null.
    void SetUp() override
    {
        ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
        // The base SetUp comes first because the view below is built over its view model and
        // service.
        ServiceFixture::SetUp();

        // English texts and both warnings on: the tests match texts such as "Delete BANK" and
        // expect confirmations on overwriting pastes and deletes.
        auto* settings = common::AppSettingsSingleton::getInstance();
        settings->setGuiLangId ("en");
        settings->setWarnDeleting (true);
        settings->setWarnOverwriting (true);

        // Installed before the view is built so the view and its cells pick up this look-and-feel
        // from the start.
        defaultLookAndFeel = std::make_unique<test::ui::ScopedDefaultLookAndFeel> (lookAndFeel);
        view = std::make_unique<BankView> (bankVM);
        view->setBounds (100, 100, viewWidth, viewHeight);
        // Gives the view its own peer; mouse() sends events through getPeer(), which would be null
        // without this.
        view->addToDesktop (0);
        view->setVisible (true);
        // Registered only once the view is fully set up; TearDown removes both registrations
        // before destroying the view, so neither source calls into a deleted view.
        bankVM.addObserver (view.get());
        service.addClipboardObserver (view.get());
        // Cleared so each test sees only the entries its own actions produce, such as "clipboard 1
        // Live".
        log.clear();
    }

    void TearDown() override
    {
        // Closes any alert a test left open before the view it belongs to is destroyed.
        test::app::closeDialogsAndFades();

        // Null when SetUp stopped at the display check.
        if (view != nullptr)
        {
            service.removeClipboardObserver (view.get());
            bankVM.removeObserver (view.get());
            view->removeFromDesktop();
            view.reset();
        }

        defaultLookAndFeel.reset();
        // The next test's SetUp gets a fresh settings instance from getInstance.
        common::AppSettingsSingleton::deleteInstance();
    }

    // Reads the name from the model rather than the view, so assertions check the data set itself.
    juce::String bankName (int idx) const { return modelBank (idx).getBankName(); }
    int favorite() const { return service.getDataSet().getModel()->getFavoriteIndex(); }
    DraggableTable& table() { return view->getTable(); }

    // Null when the cell is missing or of another type; the tests assert non-null before using it.
    template <typename Cell>
    Cell* cell (int column, int row)
    {
        return dynamic_cast<Cell*> (table().getCellComponent (column, row));
    }

    // Sends the key straight to the table without going through keyboard focus; the result tells
    // whether the table handled it.
    bool press (const juce::KeyPress& key) { return table().keyPressed (key); }
    // The platform's shortcut modifier with the given character, as used for copy and paste.
    static juce::KeyPress command (char c) { return juce::KeyPress (c, juce::ModifierKeys::commandModifier, 0); }

    // A point in view coordinates at the vertical centre of a row, x pixels from the table's left
    // edge; the default 120 lands in the name column and 12 in the star column, as the tests use
    // them.
    juce::Point<float> rowPoint (int row, int x = 120) const { return { (float) (tableX + x), (float) (tableY + row * BankView::rowHeight + BankView::rowHeight / 2) }; }

    // Delivers a raw mouse event to the peer as the window system would; empty buttons mean a
    // release, and the explicit time lets tests space presses for double clicks.
    void mouse (juce::Point<float> pos, juce::ModifierKeys buttons, juce::uint32 time)
    {
        view->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, buttons, 1.0f, 0.0f, time);
    }

    // Press and release 20 ms apart at the same spot, so the table sees a click and no drag.
    void click (juce::Point<float> pos, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        const auto t = juce::Time::getMillisecondCounter();
        mouse (pos, button, t);
        mouse (pos, {}, t + 20);
    }

    /** Answers the confirmation on display; false when none is shown. */
    bool answer (const juce::String& buttonText)
    {
        return test::app::pressAlertButton (DialogHelper::getCurrentAlert(), buttonText);
    }

    // Requires the alert to be modal, not merely to exist.
    bool alertShown() const { return DialogHelper::getCurrentAlert() != nullptr && DialogHelper::getCurrentAlert()->isCurrentlyModal(); }
};

TEST_F (BankViewFixture, ShowsTheModelsBanksWithStarNumberAndSelection)
{
    service.changeBankName (0, "Opening");
    service.changeBankName (2, "Drums");
    service.setFavoriteBank (2);

    // Row 15 lies past the last row, so its text is empty; indexOf matches names case-sensitively.
    EXPECT_EQ (table().getNumRows(), 15);
    EXPECT_EQ (table().getSelectedRow(), 0);
    EXPECT_EQ (view->getText (BankView::nameColumn, 2), "Drums");
    EXPECT_EQ (view->getText (BankView::nameColumn, 15), "");
    EXPECT_EQ (view->indexOf ("Drums"), 2);
    EXPECT_EQ (view->indexOf ("drums"), -1);

    auto* name = cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, 2);
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->getText(), "Drums");
    // The name label does not take keyboard focus, so keys such as F2, Space and Delete stay with
    // the table.
    EXPECT_FALSE (name->getWantsKeyboardFocus());

    for (int row = 0; row < 4; ++row)
    {
        auto* star = cell<padkit::bank::FavoriteColumnCustomComponent> (BankView::favoriteColumn, row);
        ASSERT_NE (star, nullptr);
        // Only the favourite row's star is lit.
        EXPECT_EQ (star->getToggleState(), row == 2) << row;
        EXPECT_EQ (star->getTooltip(), "Set as FAVORITE BANK");
    }

    // Layout: the table under the header, nine rows in view, the name column
    // taking what the fixed columns and the scroll bar leave.
    EXPECT_EQ (table().getBounds(), juce::Rectangle<int> (10, 35, viewWidth - 20, 252));
    // Centred horizontally, 10 px under the table's bottom at 35 + 252 = 287.
    EXPECT_EQ (view->getExportButton().getBounds(), juce::Rectangle<int> ((viewWidth - 270) / 2, 297, 270, 40));
    const auto scrollBar = table().getVerticalScrollBar().isVisible() ? table().getVerticalScrollBar().getWidth() : 0;
    // The name column takes the table's width less the outline on both sides, a visible scroll bar
    // and the fixed columns' 140 px; with a 1 px outline and no scroll bar that is 393 - 2 - 140 =
    // 251.
    EXPECT_EQ (table().getHeader().getColumnWidth (BankView::nameColumn), table().getWidth() - 2 * table().getOutlineThickness() - scrollBar - 140);

    // Scale 1 with children included, so pixel coordinates in the image equal the view's local
    // coordinates.
    const auto image = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f);
    // The selected row of an unfocused table is a dark orange; odd rows are #151515.
    const auto selected = image.getPixelAt (tableX + 60, tableY + 3);
    EXPECT_TRUE (test::ui::isNear (selected, juce::Colour (0xffff5b1a).withBrightness (0.47f), 8)) << selected.toDisplayString (true);
    EXPECT_EQ (image.getPixelAt (tableX + 60, tableY + BankView::rowHeight + 3), juce::Colour (0xff151515));
    // The placeholder stands in an unnamed row, in #555555.
    const auto placeholderRow = juce::Rectangle<int> (tableX + 50, tableY + 3 * BankView::rowHeight, 120, BankView::rowHeight);
    // More than 20 pixels near the grey and brighter than 0.2 must appear in the empty row 3's
    // name area.
    EXPECT_GT (test::ui::countPixels (image, placeholderRow, [] (juce::Colour c)
                                      { return test::ui::isNear (c, juce::Colour (0xff555555), 30) && c.getBrightness() > 0.2f; }),
               20);
    // The view's own background with rounded corners.
    EXPECT_EQ (image.getPixelAt (20, 345), juce::Colour (0xff232323));
    // The rounded corner leaves the view's bottom-left pixel unpainted.
    EXPECT_EQ (image.getPixelAt (0, viewHeight - 1).getAlpha(), 0);
}

TEST_F (BankViewFixture, MetersFillAtSixteenSecondsAndTurnRedBeyond)
{
    // One meter row: the seconds fed in, the bar colour, the expected bar width inside the 80 px
    // box, and the tooltip.
    struct Case
    {
        double seconds;
        juce::Colour bar;
        int barWidth;
        const char* tooltip;
    };

    // 16 s is the limit: exactly 16 is still white and full; anything above is red at full width.
    // Below it the bar scales over 78 px, so 8 s gives 78 * 8 / 16 = 39, and 0 s no bar at all.
    const Case cases[] = {
        { 16.0, juce::Colours::white, 78, "Remaining: 0.000 seconds" },
        { 16.001, juce::Colours::red, 78, "Exceeded: 0.001 seconds" },
        { 17.25, juce::Colours::red, 78, "Exceeded: 1.250 seconds" },
        { 8.0, juce::Colours::white, 39, "Remaining: 8.000 seconds" },
        { 0.0, juce::Colours::black, 0, "Remaining: 16.000 seconds" },
    };

    // Rows 1 to 5 get the cases, leaving row 0 untouched.
    for (int i = 0; i < (int) std::size (cases); ++i)
        bankVM.updateBankTime (cases[i].seconds, i + 1, true);

    const auto image = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f);

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.seconds);
        const auto row = i + 1;
        auto* meter = cell<padkit::bank::TimeColumnCustomComponent> (BankView::timeColumn, row);
        ASSERT_NE (meter, nullptr);
        EXPECT_EQ (meter->getTime(), c.seconds);
        EXPECT_EQ (meter->getContent().getTooltip(), c.tooltip);

        // A bank the device cannot play is marked in the number and the name too.
        const auto over = c.seconds > 16.0;
        // Over the limit means strictly more than 16 s, so the 16.0 case is not marked.
        EXPECT_EQ (cell<padkit::bank::NumberColumnCustomComponent> (BankView::numberColumn, row)->isOverLimit(), over);
        EXPECT_EQ (cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, row)->findColour (juce::Label::textColourId) == juce::Colours::red, over);

        // The meter: 80 x 10 centred in its cell, outlined, the bar inside.
        const auto cellArea = view->getLocalArea (meter, meter->getLocalBounds());
        // The box is 80 x 10 centred in the cell; its outermost columns are the #333333 outline.
        const auto box = juce::Rectangle<int> (80, 10).withCentre (cellArea.getCentre());
        EXPECT_EQ (image.getPixelAt (box.getX(), box.getCentreY()), juce::Colour (0xff333333));
        const auto y = box.getCentreY();
        // The bar runs from box.x + 1 to box.x + barWidth; for 8 s that is x + 1 to x + 39, with x
        // + 40 the first black pixel.
        if (c.barWidth > 0)
        {
            EXPECT_EQ (image.getPixelAt (box.getX() + 1, y), c.bar);
            EXPECT_EQ (image.getPixelAt (box.getX() + c.barWidth, y), c.bar);
        }
        // A full bar reaches x + 78, leaving x + 79 as the right outline.
        if (c.barWidth < 78)
            EXPECT_EQ (image.getPixelAt (box.getX() + 1 + c.barWidth, y), juce::Colours::black);
        else
            EXPECT_EQ (image.getPixelAt (box.getRight() - 1, y), juce::Colour (0xff333333));
    }
}

TEST_F (BankViewFixture, RenameRefusesAnotherBanksNameAndClearsOnEmptyText)
{
    service.changeBankName (2, "Kick");
    service.changeBankName (6, "Live");
    table().selectRow (2);

    // F2 opens the editor on the selected row 2; Return commits the text. The null checks return
    // early so the lambda never dereferences a missing cell or editor.
    auto edit = [&] (const juce::String& text)
    {
        EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::F2Key)));
        auto* name = cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, 2);
        EXPECT_NE (name, nullptr);
        if (name == nullptr)
            return;
        auto* editor = name->getCurrentTextEditor();
        EXPECT_NE (editor, nullptr);
        if (editor == nullptr)
            return;
        editor->setText (text);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // The editor goes away after Return, pumped here until it has.
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { return name->getCurrentTextEditor() == nullptr; },
                                      2000));
    };

    // "Live" is bank 6's name, so the rename is refused and the model keeps "Kick", without the
    // service recording an error.
    edit ("Live");
    EXPECT_EQ (bankName (2), "Kick");
    EXPECT_EQ (cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, 2)->getText(), "Kick");
    EXPECT_TRUE (service.errors.empty());

    // Names are case-sensitive: "live" is another name.
    edit ("live");
    EXPECT_EQ (bankName (2), "live");

    // Empty text is accepted and clears the name.
    edit ("");
    EXPECT_EQ (bankName (2), "");

    // A double-click on the name opens the editor too.
    const auto t = juce::Time::getMillisecondCounter();
    const auto where = rowPoint (6);
    mouse (where, juce::ModifierKeys::leftButtonModifier, t);
    mouse (where, {}, t + 10);
    mouse (where, juce::ModifierKeys::leftButtonModifier, t + 60);
    mouse (where, {}, t + 70);
    auto* name = cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, 6);
    ASSERT_NE (name, nullptr);
    EXPECT_NE (name->getCurrentTextEditor(), nullptr);
    EXPECT_EQ (table().getSelectedRow(), 6);
    // Closes the editor; the test ends without committing its text.
    name->hideEditor (true);
}

TEST_F (BankViewFixture, OneClickOnAnEmptyNameStartsEditingIt)
{
    service.changeBankName (6, "Live");

    // A named row only selects; a drag from an empty one only drags.
    click (rowPoint (6));
    EXPECT_EQ (cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, 6)->getCurrentTextEditor(), nullptr);
    // A press on empty row 3 that moves 40 px sideways before its release is a drag, not a click,
    // so no editor opens.
    const auto t = juce::Time::getMillisecondCounter();
    mouse (rowPoint (3), juce::ModifierKeys::leftButtonModifier, t);
    mouse (rowPoint (3, 160), juce::ModifierKeys::leftButtonModifier, t + 10);
    mouse (rowPoint (3, 160), {}, t + 20);
    EXPECT_EQ (cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, 3)->getCurrentTextEditor(), nullptr);
    // Clears whatever the drag left on screen before the next click.
    test::app::closeDialogsAndFades();

    // One click on the invitation opens the editor, which has the keys.
    click (rowPoint (2));
    auto* name = cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, 2);
    ASSERT_NE (name, nullptr);
    auto* editor = name->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Keyboard focus reaches the editor asynchronously, hence the pumping.
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return editor->hasKeyboardFocus (false); },
                                  2000));
    EXPECT_EQ (table().getSelectedRow(), 2);

    name->hideEditor (true);
}

TEST_F (BankViewFixture, CopyAndPasteNumberTheNameWhenAnotherBankCarriesIt)
{
    service.changeBankName (1, "Live");
    table().selectRow (1);
    ASSERT_TRUE (press (command ('c')));
    EXPECT_TRUE (log.contains ("clipboard 1 Live"));

    // Into empty banks at once, as Live(2), then Live(3).
    table().selectRow (4);
    // "Live" is still carried by bank 1, so the copy lands in the empty bank numbered from 2,
    // without asking.
    ASSERT_TRUE (press (command ('v')));
    EXPECT_FALSE (alertShown());
    EXPECT_EQ (bankName (4), "Live(2)");

    table().selectRow (7);
    ASSERT_TRUE (press (command ('v')));
    // Live and Live(2) are taken, so the next number is 3.
    EXPECT_EQ (bankName (7), "Live(3)");

    // Onto the bank that carries the name: kept, after confirming the overwrite.
    service.changeBankName (1, "Live");
    table().selectRow (1);
    ASSERT_TRUE (press (command ('v')));
    ASSERT_TRUE (alertShown());
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_EQ (bankName (1), "Live");

    // Onto another named bank: confirmed, numbered; "No" leaves it alone.
    service.changeBankName (9, "Keys");
    table().selectRow (9);
    ASSERT_TRUE (press (command ('v')));
    EXPECT_TRUE (answer ("No"));
    EXPECT_EQ (bankName (9), "Keys");
    // The first paste was declined; the second is confirmed and numbered 4, since Live, Live(2)
    // and Live(3) exist.
    ASSERT_TRUE (press (command ('v')));
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_EQ (bankName (9), "Live(4)");

    // A 50-character name keeps its first 46 characters before the number.
    const auto longName = juce::String::repeatedString ("x", 50);
    service.changeBankName (11, longName);
    table().selectRow (11);
    ASSERT_TRUE (press (command ('c')));
    table().selectRow (12);
    ASSERT_TRUE (press (command ('v')));
    // The number follows the first 46 characters: 46 + "(2)" gives 49 characters.
    EXPECT_EQ (bankName (12), longName.substring (0, 46) + "(2)");
    EXPECT_TRUE (service.errors.empty());
}

TEST_F (BankViewFixture, IncrementedNamesSkipTakenNumbers)
{
    service.changeBankName (0, "Groove");
    service.changeBankName (1, "Groove(2)");
    service.changeBankName (2, "Groove(4)");
    // The lowest free number from 2 is taken: (2) is used, so (3), even though (4) exists.
    EXPECT_EQ (view->getIncrementedName ("Groove"), "Groove(3)");
    EXPECT_EQ (view->getIncrementedName ("Free"), "Free(2)");
    // An empty name still gets the number.
    EXPECT_EQ (view->getIncrementedName (""), "(2)");
}

TEST_F (BankViewFixture, KeysMoveTheStarDeleteWithConfirmationAndLeaveEmptyBanksAlone)
{
    service.changeBankName (3, "Bass");

    // Space clicks the star: the favourite moves; the lit star stays lit.
    table().selectRow (5);
    // Space acts on the selected row's star; a second Space leaves the favourite where it is.
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (favorite(), 5);
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (favorite(), 5);
    EXPECT_TRUE (cell<padkit::bank::FavoriteColumnCustomComponent> (BankView::favoriteColumn, 5)->getToggleState());

    // A click on the lit star keeps it; on another star moves it.
    auto* lit = cell<padkit::bank::FavoriteColumnCustomComponent> (BankView::favoriteColumn, 5);
    // x = 12 hits the star column; the lit star stays lit, another star takes the favourite.
    click (rowPoint (5, 12));
    EXPECT_EQ (favorite(), 5);
    EXPECT_TRUE (lit->getToggleState());
    click (rowPoint (1, 12));
    EXPECT_EQ (favorite(), 1);
    EXPECT_TRUE (cell<padkit::bank::FavoriteColumnCustomComponent> (BankView::favoriteColumn, 1)->getToggleState());
    EXPECT_FALSE (cell<padkit::bank::FavoriteColumnCustomComponent> (BankView::favoriteColumn, 5)->getToggleState());

    // Delete on an empty bank does nothing at all.
    table().selectRow (5);
    // Empty bank: no confirmation at all.
    press (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_FALSE (alertShown());

    // On a bank with a name: asks, "No" keeps it, "Yes" empties it.
    table().selectRow (3);
    // Backspace and Delete both delete; with WarnDeleting on, a named bank asks first.
    press (juce::KeyPress (juce::KeyPress::backspaceKey));
    ASSERT_TRUE (alertShown());
    EXPECT_EQ (DialogHelper::getCurrentAlert()->getName(), "Delete BANK");
    EXPECT_TRUE (answer ("No"));
    EXPECT_EQ (bankName (3), "Bass");
    press (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_EQ (bankName (3), "");

    // Arrow keys keep the list's own handling and select through the service.
    table().selectRow (3);
    // Down arrow moves the selection through the table's own handling, and the view model follows.
    press (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (bankVM.getSelectedIdx(), 4);
}

TEST_F (BankViewFixture, ContextMenuGreysWhatCannotBeDoneAndOpensOnARightClick)
{
    service.changeBankName (2, "Pads");

    // Flattens the context menu to (text, enabled) pairs, separators as "-".
    auto entries = [&] (int row)
    {
        std::vector<std::pair<juce::String, bool>> items;
        const auto menu = view->createContextMenu (row);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().isSeparator ? "-" : it.getItem().text, it.getItem().isEnabled);
        return items;
    };

    using Items = std::vector<std::pair<juce::String, bool>>;
    // Row 5 is empty and nothing is copied yet, so Paste and Delete are greyed; Copy and Rename
    // are available.
    EXPECT_EQ (entries (5), (Items{ { "Copy", true }, { "Paste", false }, { "-", true }, { "Delete", false }, { "Rename", true } }));

    view->performMenuItem (2, BankView::copyItem);
    // With a name on the clipboard, Paste shows it in quotes; Delete is enabled because bank 2 is
    // named.
    EXPECT_EQ (entries (2), (Items{ { "Copy", true }, { "Paste 'Pads'", true }, { "-", true }, { "Delete", true }, { "Rename", true } }));

    view->performMenuItem (5, BankView::pasteItem);
    EXPECT_EQ (bankName (5), "Pads(2)");

    // A right click selects the row and opens the menu; a right press that
    // moves further than 5 px before its release does not.
    auto& desktop = juce::Desktop::getInstance();
    // The number of desktop windows shows whether a popup menu opened.
    const auto before = desktop.getNumComponents();
    const auto t = juce::Time::getMillisecondCounter();
    // The right press moves 10 px, beyond the 5 px allowance, before its release, so no menu may
    // open.
    mouse (rowPoint (2, 60), juce::ModifierKeys::rightButtonModifier, t);
    mouse (rowPoint (2, 70), juce::ModifierKeys::rightButtonModifier, t + 10);
    mouse (rowPoint (2, 70), {}, t + 20);
    // Gives a menu opened asynchronously time to appear before counting.
    test::pumpFor (50);
    EXPECT_EQ (desktop.getNumComponents(), before);

    click (rowPoint (4, 60), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (table().getSelectedRow(), 4);
    // The menu opens asynchronously after the right click.
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return desktop.getNumComponents() > before; },
                                  2000));
    // Closes the menu so it does not outlive the test's view.
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F (BankViewFixture, DraggingARowSwapsTheBanksAndTheStarFollows)
{
    service.changeBankName (3, "Four");
    service.changeBankName (8, "Nine");
    service.setFavoriteBank (3);
    table().selectRow (3);

    // A real drag: press on row 3, move in steps, release on row 8 (short of
    // the lower edge, where the list would scroll on).
    auto t = juce::Time::getMillisecondCounter();
    // The target is 8 px above row 8's centre, away from the lower edge where the list would
    // scroll during the drag.
    const auto from = rowPoint (3), to = rowPoint (8) - juce::Point<float> (0.0f, 8.0f);
    mouse (from, juce::ModifierKeys::leftButtonModifier, t);
    // Ten moves 30 ms apart with the message loop pumped between them, so the drag starts and
    // tracks the pointer as with a real mouse.
    for (int step = 1; step <= 10; ++step)
    {
        mouse (from + (to - from) * ((float) step / 10.0f), juce::ModifierKeys::leftButtonModifier, t += 30);
        test::pumpFor (5);
    }
    EXPECT_EQ (table().getDropRow(), 8);
    mouse (to, {}, t += 30);
    // The drop finishes through the message loop; the checks below wait for it.
    test::pumpUntil ([&]
                     { return ! view->isDragAndDropActive(); },
                     2000);

    EXPECT_EQ (bankName (8), "Four");
    EXPECT_EQ (bankName (3), "Nine");
    // The favourite and the selection both follow the moved bank from 3 to 8, and the drop row
    // returns to -1.
    EXPECT_EQ (favorite(), 8);
    EXPECT_EQ (bankVM.getSelectedIdx(), 8);
    EXPECT_EQ (table().getDropRow(), -1);

    // Dropped on itself: nothing; the favourite elsewhere stays where it is.
    service.setFavoriteBank (0);
    // A drag from this table is described as "Bank_<index>,<name>"; positions are converted to the
    // table's own coordinates. Dropping bank 8 on row 8 leaves everything as it was.
    const juce::DragAndDropTarget::SourceDetails onItself ("Bank_8,Four", &table(), rowPoint (8).toInt() - table().getPosition());
    ASSERT_TRUE (table().isInterestedInDragSource (onItself));
    table().itemDropped (onItself);
    EXPECT_EQ (bankName (8), "Four");
    const juce::DragAndDropTarget::SourceDetails moveAgain ("Bank_8,Four", &table(), rowPoint (2).toInt() - table().getPosition());
    // Moving bank 8 to row 2 moves its name there, while the favourite on bank 0 is not involved
    // and stays.
    table().itemDropped (moveAgain);
    EXPECT_EQ (bankName (2), "Four");
    EXPECT_EQ (favorite(), 0);
}

TEST_F (BankViewFixture, BanksDroppedFromTheCollectionLoadUnderAFreeName)
{
    service.changeBankName (2, "Groove");
    // Bank 2 goes into the collection as its entry 0, which the descriptions below name.
    ASSERT_TRUE (service.addToCollection (2, -1, {}));

    // A separate component as the drag source, so these drags do not come from the table itself.
    juce::Component collectionTable;
    const auto dropOn = [&] (const juce::String& description, int row)
    {
        const juce::DragAndDropTarget::SourceDetails details (description, &collectionTable, rowPoint (row).toInt() - table().getPosition());
        EXPECT_TRUE (table().isInterestedInDragSource (details));
        table().itemDropped (details);
    };

    // Another view's bank drags are not this list's business.
    EXPECT_FALSE (table().isInterestedInDragSource ({ "Bank_1,x", &collectionTable, {} }));
    EXPECT_FALSE (table().isInterestedInDragSource ({ "FactorySample", &collectionTable, {} }));

    // Entry 0 "Groove" dropped on empty bank 5 loads as Groove(2) without asking, because bank 2
    // carries the name, and the target is selected.
    dropOn ("BankCollection_0,Groove", 5);
    EXPECT_FALSE (alertShown());
    EXPECT_EQ (bankName (5), "Groove(2)");
    EXPECT_EQ (bankVM.getSelectedIdx(), 5);

    // Onto the bank that carries the name: kept, after confirming.
    dropOn ("BankCollection_0,Groove", 2);
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_EQ (bankName (2), "Groove");

    // A malformed description does nothing.
    dropOn ("BankCollection_0,Gro,ove", 6);
    EXPECT_EQ (bankName (6), "");
    EXPECT_FALSE (alertShown());
}

TEST_F (BankViewFixture, ExportButtonStartsTheExportAndCarriesItsTooltip)
{
    auto& button = view->getExportButton();
    EXPECT_EQ (button.getName(), "exportButton");
    EXPECT_EQ (button.getButtonText(), "EXPORT");
    EXPECT_EQ (button.getTooltip(), "Write BANK information and sample audio sources for each SLOT to storage media.");

    // The alert appears asynchronously after the click.
    click (button.getBounds().getCentre().toFloat());
    EXPECT_TRUE (test::pumpUntil ([]
                                  { return DialogHelper::getCurrentAlert() != nullptr; },
                                  2000));
    EXPECT_EQ (DialogHelper::getCurrentAlert()->getName(), "Export");
}

//==============================================================================
TEST (BankViewInEditor, EditorShowsTheBankViewInItsPlace)
{
    // Builds the whole main component in-process instead of the fixture's single view.
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedProjectDir project;
    // Set before MainComponent is built so its texts start in English.
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");

    {
        MainComponent main;
        main.setSize (1280, 800);
        auto& editor = main.getEditor();
        auto* bankView = editor.getBankView();
        ASSERT_NE (bankView, nullptr);
        EXPECT_EQ (bankView->getName(), "bankView");
        // With widths zeroed, x, y and height must match exactly; the width may differ by 1 px.
        EXPECT_EQ (bankView->getBounds().withWidth (0), editor.getBankViewArea().withWidth (0));
        EXPECT_NEAR (bankView->getWidth(), editor.getBankViewArea().getWidth(), 1);

        auto& service = editor.getService();
        // The names cover empty, long and ordinary texts for the screenshot.
        const char* names[] = { "Opening Set", "Drums & Percussion", "", "A very long bank name that will not fit in its row", "Live" };
        for (int i = 0; i < (int) std::size (names); ++i)
            service.changeBankName (i, names[i]);
        service.setFavoriteBank (1);
        service.selectBank (1);

        // The service pushes real times only with audio; the meters are shown
        // here with the view model's own updates.
        bankView->onBankTimeChanged (0, 12.5);
        bankView->onBankTimeChanged (1, 16.0);
        bankView->onBankTimeChanged (3, 17.25);
        bankView->onBankTimeChanged (4, 3.2);

        // Lets asynchronous layout and repaints settle before the snapshot.
        test::pumpFor (50);
        const auto image = main.createComponentSnapshot (main.getLocalBounds(), true, 1.0f);
        const juce::File dir (ZENTO_SCREENSHOT_DIR);
        dir.createDirectory();
        EXPECT_TRUE (test::ui::savePng (image, dir.getChildFile ("editor-bank-view-1x.png")));

        const auto area = main.getLocalArea (bankView, bankView->getLocalBounds());
        // The view's background near its bottom-left corner, inside the rounded edge.
        EXPECT_EQ (image.getPixelAt (area.getX() + 20, area.getBottom() - 5), juce::Colour (0xff232323));

        // Wider: the header's strip runs on between its two images.
        main.setSize (1600, 900);
        test::pumpFor (50); // the table moves its cells once the header has told it
        // Confirms the view really grew past its 413 px width.
        ASSERT_GT (bankView->getWidth(), 413 + 50);
        const auto wide = main.createComponentSnapshot (main.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (test::ui::savePng (wide, dir.getChildFile ("editor-bank-view-1600-1x.png")));
        // The header probe area in main-component coordinates; at x 150 the strip shows black at y
        // + 20 and orange near y + 15.
        const auto header = main.getLocalArea (bankView, juce::Rectangle<int> (150, 0, 20, 29));
        EXPECT_EQ (wide.getPixelAt (header.getX(), header.getY() + 20), juce::Colours::black);
        EXPECT_TRUE (test::ui::isNear (wide.getPixelAt (header.getX(), header.getY() + 15), juce::Colour (0xffff5b1a), 40));

        // The language: tooltips and the menu follow at once.
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("de");
        test::pumpFor (100);
        EXPECT_EQ (bankView->getExportButton().getTooltip(), juce::String::fromUTF8 ("BANK-Informationen und die Audioquellen jedes SLOTs auf ein Speichermedium schreiben."));
        auto* star = dynamic_cast<juce::SettableTooltipClient*> (bankView->getTable().getCellComponent (padkit::bank::BankView::favoriteColumn, 0));
        ASSERT_NE (star, nullptr);
        EXPECT_EQ (star->getTooltip(), "Als FAVORITEN-BANK festlegen");
        const auto menu = bankView->createContextMenu (0);
        juce::PopupMenu::MenuItemIterator first (menu);
        ASSERT_TRUE (first.next());
        EXPECT_EQ (first.getItem().text, "Kopieren");
        // Restored to English before the scope ends.
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");
        test::pumpFor (100);
    }

    common::AppSettingsSingleton::deleteInstance();
}
} // namespace

namespace
{
TEST_F (BankViewFixture, AClickFocusesTheTableAndTheSelectedNameTurnsBoldAndMayScroll)
{
    service.changeBankName (4, "A name far too long to be shown whole in the row of the bank list");
    // Focus reaches the table asynchronously after the click.
    click (rowPoint (4));
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return table().hasKeyboardFocus (true); },
                                  2000));
    EXPECT_EQ (bankVM.getSelectedIdx(), 4);

    auto* name = cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, 4);
    ASSERT_NE (name, nullptr);
    // Only the selected row's name is bold and may scroll; row 3's may not.
    EXPECT_TRUE (name->getFont().isBold());
    EXPECT_TRUE (name->isScrollAllowed());
    EXPECT_FALSE (cell<padkit::bank::EditableTextCustomComponent> (BankView::nameColumn, 3)->isScrollAllowed());

    // Focused, the selection is full orange.
    const auto image = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f);
    // With the table focused, the selection is the plain orange rather than the darker unfocused
    // shade of the first test.
    EXPECT_EQ (image.getPixelAt (tableX + 52, tableY + 4 * BankView::rowHeight + 2), juce::Colour (0xffff5b1a));

    // The row under a drag is outlined in orange.
    juce::Component other;
    // A collection drag entering over row 6 makes it the drop row, outlined in orange along its
    // top edge.
    table().itemDragEnter ({ "BankCollection_0,x", &other, rowPoint (6).toInt() - table().getPosition() });
    EXPECT_EQ (table().getDropRow(), 6);
    const auto dragging = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (dragging.getPixelAt (tableX + 100, tableY + 6 * BankView::rowHeight), juce::Colour (0xffff5b1a));

    // Held against the lower edge once armed, the list scrolls on to show the rows below.
    EXPECT_TRUE (table().isAutoScrollArmed());
    // 2 px above the table's bottom edge, in table coordinates.
    const auto edge = juce::Point<int> (100, table().getHeight() - 2);
    table().itemDragMove ({ "BankCollection_0,x", &other, edge });
    // Scrolling happens over time through the message loop, so the test pumps until the viewport
    // has moved.
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return table().getViewport()->getViewPositionY() > 0; },
                                  2000));
    // A second move recomputes the drop row against the scrolled list, so the row under the edge
    // is now row 9 or later.
    table().itemDragMove ({ "BankCollection_0,x", &other, edge });
    EXPECT_GE (table().getDropRow(), 9);

    // Leaving clears the drop row to -1 and disarms auto-scroll.
    table().itemDragExit ({ "BankCollection_0,x", &other, {} });
    EXPECT_EQ (table().getDropRow(), -1);
    EXPECT_FALSE (table().isAutoScrollArmed());
}
} // namespace
