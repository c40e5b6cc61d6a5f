// The slot list in-process, over a real service and view model on a fresh
// data set: what it draws, and every gesture driven as the window system or
// the keyboard delivers it, down to the data set.

#include "padkit/slot/SlotView.h"
#include "AlertDriver.h"
#include "MainComponent.h"
#include "WindowTeardown.h"
#include "common/AppSettings.h"
#include "padkit/PadkitComponent.h"
#include "padkit/ServiceFixture.h"
#include "padkit/slot/EditableTextCustomComponent.h"
#include "padkit/slot/LoopColumnCustomComponent.h"
#include "padkit/slot/TimeColumnCustomComponent.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/UiTestHelpers.h"

namespace
{
using padkit::slot::SlotView;
using padkit::ui::DialogHelper;

// viewWidth and viewHeight size the view's own desktop window. tableY is the table's top edge
// inside the view, which the first test checks. rowPoint builds row positions from tableY, so the
// two must agree.
constexpr int viewWidth = 413, viewHeight = 350;
constexpr int tableY = 57;

// Puts a real SlotView on the desktop as its own top-level window, so mouse and XDND events can be
// fed through its peer. The view is wired to the fixture's slotVM and service as an observer, and
// TearDown removes those registrations before destroying it.
struct SlotViewFixture : test::ServiceFixture
{
    padkit::LookAndFeel lookAndFeel;
    std::unique_ptr<test::ui::ScopedDefaultLookAndFeel> defaultLookAndFeel;
    std::unique_ptr<SlotView> view;

    // The order matters here. The display check comes first so that a fatal failure leaves before
    // anything is built. The settings are set before the view exists: English so that button texts
    // like "Yes" and "No" match, and both warnings on so that paste, delete and drop over audio
    // ask first.
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs. That is why
        // TearDown tolerates a null view.
        ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
        ServiceFixture::SetUp();

        auto* settings = common::AppSettingsSingleton::getInstance();
        settings->setGuiLangId ("en");
        settings->setWarnDeleting (true);
        settings->setWarnOverwriting (true);

        // The default look and feel is installed before the view is built, so the view draws with
        // it. It is reset in TearDown only after the view is gone.
        defaultLookAndFeel = std::make_unique<test::ui::ScopedDefaultLookAndFeel> (lookAndFeel);
        view = std::make_unique<SlotView> (slotVM);
        view->setBounds (100, 100, viewWidth, viewHeight);
        view->addToDesktop (0);
        view->setVisible (true);
        slotVM.addObserver (view.get());
        service.addClipboardObserver (view.get());
        // slotName and slotHasAudio read bank 0 through slotOf, so bank 0 must be the selected
        // one. The log is cleared so each test sees only entries from its own actions.
        ASSERT_TRUE (service.selectBank (0));
        log.clear();
    }

    void TearDown() override
    {
        // Alerts and fades a test left open are closed while the view they may belong to still
        // exists.
        test::app::closeDialogsAndFades();

        // view is null when SetUp stopped on the display check, before the view was built.
        if (view != nullptr)
        {
            service.removeClipboardObserver (view.get());
            slotVM.removeObserver (view.get());
            view->removeFromDesktop();
            view.reset();
        }

        defaultLookAndFeel.reset();
        // The settings singleton is deleted so the next test's SetUp starts from a fresh instance.
        common::AppSettingsSingleton::deleteInstance();
    }

    juce::String slotName (int slot) const { return slotOf (0, slot).getSlotName(); }
    // A slot counts as holding audio only when its time length is above zero.
    bool slotHasAudio (int slot) const { return slotOf (0, slot).getTimeLengthSec() > 0.0; }
    padkit::slot::DraggableTableListBox& table() { return view->getTable(); }

    void assign (int slot, const juce::String& fileName, double seconds)
    {
        ASSERT_TRUE (service.assignAudioFile (slot, makeWav (fileName, seconds)));
    }

    // Returns null when the cell at that column and row is not of type Cell. Callers check with
    // ASSERT_NE before using it.
    template <typename Cell>
    Cell* cell (int column, int row)
    {
        return dynamic_cast<Cell*> (table().getCellComponent (column, row));
    }

    // Sends the key straight to the table, bypassing keyboard focus. The result is whether the
    // table consumed it.
    bool press (const juce::KeyPress& key) { return table().keyPressed (key); }
    static juce::KeyPress command (char c) { return juce::KeyPress (c, juce::ModifierKeys::commandModifier, 0); }

    // Gives the centre of a row in view coordinates. For example, row 2 lands at y = 57 +
    // 2·rowHeight + rowHeight/2, with x at 120 by default.
    juce::Point<float> rowPoint (int row, int x = 120) const { return { (float) x, (float) (tableY + row * SlotView::rowHeight + SlotView::rowHeight / 2) }; }

    // Events enter at the peer, just as the window system delivers them. Since the view is the
    // top-level window, pos is in view coordinates.
    void mouse (juce::Point<float> pos, juce::ModifierKeys buttons, juce::uint32 time)
    {
        view->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, buttons, 1.0f, 0.0f, time);
    }

    // Presses the button with this text on the current alert. Callers wrap it in EXPECT_TRUE, so a
    // missing dialog fails the test.
    bool answer (const juce::String& buttonText)
    {
        return test::app::pressAlertButton (DialogHelper::getCurrentAlert(), buttonText);
    }

    // An alert only counts once it is modal; a current alert that is not modal returns false.
    bool alertShown() const { return DialogHelper::getCurrentAlert() != nullptr && DialogHelper::getCurrentAlert()->isCurrentlyModal(); }

    /** A drag from the file manager as the window's peer receives it over
        XDND: positions, then the drop if the window accepted, else a leave.
        The peer delivers the drop asynchronously. */
    bool dropFiles (const juce::StringArray& files, int row)
    {
        juce::ComponentPeer::DragInfo drag;
        drag.files = files;
        drag.position = rowPoint (row).toInt();
        auto* peer = view->getPeer();

        // A refused move is followed by an exit, just as a real drag leaving the window would be,
        // so the table can drop any highlight.
        if (! peer->handleDragMove (drag))
        {
            peer->handleDragExit (drag);
            return false;
        }

        const auto used = peer->handleDragDrop (drag);
        // The peer hands the drop on asynchronously, so the message loop runs briefly before the
        // test reads the slots.
        test::pumpFor (30);
        return used;
    }
};

TEST_F (SlotViewFixture, TimesShowAsMinutesAndSeconds)
{
    struct Case
    {
        double seconds;
        const char* text;
    };

    // Formatting rounds to the millisecond and carries upward. 59.9996 rounds to 60.000 and shows
    // as 1:00.000. 59.9994 rounds down to 0:59.999. 119.9999 becomes 2:00.000, and minutes get no
    // padding: 600.25 shows as 10:00.250.
    const Case cases[] = { { 0.0, "0:00.000" }, { 75.5, "1:15.500" }, { 16.001, "0:16.001" }, { 59.9996, "1:00.000" }, { 119.9999, "2:00.000" }, { 59.9994, "0:59.999" }, { 600.25, "10:00.250" } };

    for (const auto& c : cases)
        EXPECT_EQ (padkit::slot::TimeColumnCustomComponent::format (c.seconds), c.text) << c.seconds;

    assign (2, "loop.wav", 1.25);
    auto* time = cell<padkit::slot::TimeColumnCustomComponent> (SlotView::timeColumn, 2);
    ASSERT_NE (time, nullptr);
    // The 1 ms tolerance allows for the length being read back from the written WAV file.
    EXPECT_NEAR (time->getTime(), 1.25, 1.0e-3);
    EXPECT_EQ (time->getContent().getTooltip(), "Playback time range");
    EXPECT_EQ (view->getText (SlotView::nameColumn, 2), slotName (2));
    EXPECT_FALSE (slotName (2).isEmpty());

    // Empty rows are disabled: no time, no loop mark, no tooltip.
    EXPECT_TRUE (table().getComponentForRowNumber (2)->isEnabled());
    // Slot 3 was never assigned, so its row is disabled.
    EXPECT_FALSE (table().getComponentForRowNumber (3)->isEnabled());
    EXPECT_EQ (cell<padkit::slot::TimeColumnCustomComponent> (SlotView::timeColumn, 3)->getContent().getTooltip(), "");
    EXPECT_EQ (cell<padkit::slot::LoopColumnCustomComponent> (SlotView::loopColumn, 3)->getContent().getTooltip(), "");
    EXPECT_EQ (cell<padkit::slot::LoopColumnCustomComponent> (SlotView::loopColumn, 2)->getContent().getTooltip(), "1Shot");

    // Layout: meter, then the four rows.
    EXPECT_EQ (view->getTotalTimeComp().getBounds(), juce::Rectangle<int> (10, 29, viewWidth - 20, 10));
    EXPECT_EQ (table().getBounds(), juce::Rectangle<int> (0, tableY, viewWidth, 140));
    EXPECT_EQ (table().getNumRows(), 4);
}

TEST_F (SlotViewFixture, TotalMeterFillsAtSixteenSecondsAndTurnsRedBeyond)
{
    struct Case
    {
        double seconds;
        juce::Colour bar;
        int width;
    };

    // The bar is 78 px at full scale, 16 s. So 8 s gives 39 px and 0 s gives 0 px. 16.001 s stays
    // capped at 78 px but turns red.
    const Case cases[] = { { 16.0, juce::Colours::white, 78 }, { 16.001, juce::Colours::red, 78 }, { 8.0, juce::Colours::white, 39 }, { 0.0, juce::Colours::black, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);

        // Split over two slots: the meter shows their sum.
        auto info = std::make_unique<padkit::slot::SlotListInfoData>();
        // Each case is split into two halves, in slots 0 and 3, with only slot 3 looping. At 0 s
        // both slots are marked empty by their first field.
        info->slots[0] = { c.seconds > 0.0, "a", c.seconds / 2.0, false };
        info->slots[3] = { c.seconds > 0.0, "b", c.seconds / 2.0, true };
        // onSlotLoaded is called directly, so the meter is driven by this info alone, not by the
        // data set.
        view->onSlotLoaded (info);
        EXPECT_NEAR (view->getTotalTimeComp().getTotal(), c.seconds, 1.0e-9);
        EXPECT_EQ (SlotView::TotalTimeComp::barWidth (c.seconds), c.width);

        const auto image = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f);
        const auto meter = view->getTotalTimeComp().getBounds();
        // The bar starts 138 px left of the meter's right edge. With the bounds above, barLeft is
        // 10 + 393 − 138 = 265. The pixel just before it is the dark grey frame.
        const auto barLeft = meter.getX() + meter.getWidth() - 138, y = meter.getCentreY();
        EXPECT_EQ (image.getPixelAt (barLeft - 1, y), juce::Colour (0xff333333));
        if (c.width > 0)
        {
            EXPECT_EQ (image.getPixelAt (barLeft, y), c.bar);
            EXPECT_EQ (image.getPixelAt (barLeft + c.width - 1, y), c.bar);
        }
        // The first pixel past a partial bar must be black, which shows where the fill ends.
        if (c.width < 78)
        {
            EXPECT_EQ (image.getPixelAt (barLeft + c.width, y), juce::Colours::black);
        }
    }
}

TEST_F (SlotViewFixture, KeysCutCopyPasteAndDeleteOnlyWhatHoldsAudio)
{
    assign (0, "kick.wav", 0.5);
    assign (1, "snare.wav", 0.25);
    const auto kick = slotName (0), snare = slotName (1);
    table().selectRow (3);
    ASSERT_EQ (slotVM.getSelectedIdx(), 3);

    // Nothing to act on in an empty slot; paste with an empty clipboard does nothing.
    log.clear();
    // On the empty slot 3, every shortcut is consumed but does nothing. Without a prior copy, no
    // clipboard entry naming kick may appear.
    EXPECT_TRUE (press (command ('c')));
    EXPECT_TRUE (press (command ('x')));
    EXPECT_TRUE (press (command ('v')));
    EXPECT_FALSE (log.contains (("clipboard 2 " + kick).toStdString()));
    EXPECT_FALSE (slotHasAudio (3));
    // Delete on an empty slot must not open a confirmation.
    table().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_FALSE (alertShown());

    // Copy A, paste on the empty D at once.
    table().selectRow (0);
    EXPECT_TRUE (press (command ('c')));
    // Copying slot 0 logs the clipboard entry carrying its name, through the clipboard observer
    // registered in SetUp.
    EXPECT_TRUE (log.contains (("clipboard 2 " + kick).toStdString()));
    table().selectRow (3);
    // Pasting into an empty slot does not ask.
    EXPECT_TRUE (press (command ('v')));
    EXPECT_FALSE (alertShown());
    EXPECT_TRUE (slotHasAudio (3));

    // Pasting over B asks first; "No" keeps it.
    table().selectRow (1);
    // Slot 1 holds audio and warnOverwriting is on, so paste asks. "No" keeps snare; the second
    // paste, answered "Yes", replaces it with kick.
    EXPECT_TRUE (press (command ('v')));
    EXPECT_TRUE (answer ("No"));
    EXPECT_EQ (slotName (1), snare);
    EXPECT_TRUE (press (command ('v')));
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_EQ (slotName (1), kick);

    // Cut empties the slot; Delete asks, then empties.
    table().selectRow (0);
    // Cut empties slot 0 without asking, even with warnDeleting on.
    EXPECT_TRUE (press (command ('x')));
    EXPECT_FALSE (slotHasAudio (0));
    table().selectRow (3);
    // Delete on a slot holding audio asks first, because warnDeleting is on.
    table().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_FALSE (slotHasAudio (3));

    // The menu greys what cannot be done on an empty slot.
    const auto menuFor = [&] (int row)
    {
        std::map<int, bool> enabled;
        const auto menu = view->createContextMenu (row);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID != 0)
                enabled[it.getItem().itemID] = it.getItem().isEnabled;
        return enabled;
    };
    // After the cut, slot 0 is empty. Slot 1 holds kick from the paste above.
    const auto empty = menuFor (0);
    for (auto id : { SlotView::cutItem, SlotView::copyItem, SlotView::deleteItem, SlotView::renameItem })
    {
        EXPECT_FALSE (empty.at (id)) << id;
    }
    EXPECT_TRUE (empty.at (SlotView::pasteItem));
    const auto full = menuFor (1);
    for (auto id : { SlotView::cutItem, SlotView::copyItem, SlotView::deleteItem, SlotView::renameItem })
    {
        EXPECT_TRUE (full.at (id)) << id;
    }
}

TEST_F (SlotViewFixture, RenameCommitsTheTypedName)
{
    assign (1, "snare.wav", 0.25);
    table().selectRow (1);

    // F2 opens an editor on the selected row's name cell. The cell itself does not take keyboard
    // focus.
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::F2Key)));
    auto* name = cell<padkit::slot::EditableTextCustomComponent> (SlotView::nameColumn, 1);
    ASSERT_NE (name, nullptr);
    EXPECT_FALSE (name->getWantsKeyboardFocus());
    auto* editor = name->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    // The editor writes on the line the label drew: centred in the row.
    EXPECT_NEAR (editor->getCaretRectangle().toFloat().getCentreY(), (float) name->getHeight() / 2.0f, 2.0f);
    editor->setText ("Rim Shot");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The editor closes after Return has been handled, so the test waits up to 2 s before reading
    // the committed name.
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return name->getCurrentTextEditor() == nullptr; },
                                  2000));
    EXPECT_EQ (slotName (1), "Rim Shot");
    EXPECT_EQ (view->getText (SlotView::nameColumn, 1), "Rim Shot");
}

TEST_F (SlotViewFixture, DraggingARowSwapsTheSlots)
{
    assign (0, "kick.wav", 0.5);
    assign (3, "hat.wav", 0.125);
    const auto kick = slotName (0), hat = slotName (3);
    table().selectRow (0);

    // A real drag: press on row A, move in steps, release on row D.
    auto t = juce::Time::getMillisecondCounter();
    const auto from = rowPoint (0), to = rowPoint (3);
    mouse (from, juce::ModifierKeys::leftButtonModifier, t);
    // Ten moves, 30 ms apart with the message loop pumped between them, let the drag start and the
    // table track the row under the pointer.
    for (int step = 1; step <= 10; ++step)
    {
        mouse (from + (to - from) * ((float) step / 10.0f), juce::ModifierKeys::leftButtonModifier, t += 30);
        test::pumpFor (5);
    }
    EXPECT_EQ (table().getDropRow(), 3);
    mouse (to, {}, t += 30);
    // The swap is read only once the drag-and-drop has finished.
    test::pumpUntil ([&]
                     { return ! view->isDragAndDropActive(); },
                     2000);

    EXPECT_EQ (slotName (3), kick);
    EXPECT_EQ (slotName (0), hat);
    // The drop row resets to -1 when the drop ends.
    EXPECT_EQ (table().getDropRow(), -1);

    // On itself, from another table, or with a comma in the name: nothing.
    const auto at = [&] (int row)
    { return rowPoint (row).toInt() - table().getPosition(); };
    // Kick now sits in slot 3, so this description names slot 3 dropped onto row 3 itself. The
    // slots must stay unchanged.
    table().itemDropped ({ "Slot_3," + kick, &table(), at (3) });
    juce::Component stranger;
    EXPECT_FALSE (table().isInterestedInDragSource ({ "Slot_3," + kick, &stranger, at (1) }));
    // A description with more than one comma is ignored, so slot 0 keeps hat.
    table().itemDropped ({ "Slot_3,a,b", &table(), at (0) });
    EXPECT_EQ (slotName (3), kick);
    EXPECT_EQ (slotName (0), hat);
}

TEST_F (SlotViewFixture, FilesDroppedFromTheFileManagerFillTheRowAndTheRowsAfterIt)
{
    const auto wav = makeWav ("Dropped Loop.wav", 0.75);
    const auto other = makeWav ("Second.wav", 0.5);
    const auto text = sources / "notes.txt";
    ASSERT_TRUE (text.replaceWithText ("not audio"));

    // Nothing that could be audio: the table refuses the whole drag.
    EXPECT_FALSE (dropFiles ({ text.getFullPathName() }, 2));
    EXPECT_FALSE (slotHasAudio (2));

    // Several files fill the row under the pointer and the next, in name order.
    EXPECT_TRUE (dropFiles ({ other.getFullPathName(), text.getFullPathName(), wav.getFullPathName() }, 2));
    test::pumpFor (20);
    EXPECT_EQ (slotOf (0, 2).getOriginalAudioFileName(), wav.getFileName());
    EXPECT_EQ (slotOf (0, 3).getOriginalAudioFileName(), other.getFileName());
    EXPECT_FALSE (slotHasAudio (1));
    EXPECT_EQ (table().getDropRow(), -1);
    // Row 2 now holds audio, so it is enabled.
    EXPECT_TRUE (table().getComponentForRowNumber (2)->isEnabled());

    // On a slot holding audio it asks before replacing, once for the whole drop.
    EXPECT_TRUE (dropFiles ({ other.getFullPathName() }, 2));
    EXPECT_TRUE (answer ("No"));
    EXPECT_EQ (slotOf (0, 2).getOriginalAudioFileName(), wav.getFileName());
    EXPECT_TRUE (dropFiles ({ other.getFullPathName() }, 2));
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_EQ (slotOf (0, 2).getOriginalAudioFileName(), other.getFileName());

    // Rows 2 and 3 both hold audio, yet a single "Yes" covers the whole drop and no second alert
    // follows.
    EXPECT_TRUE (dropFiles ({ other.getFullPathName(), wav.getFullPathName() }, 2));
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_FALSE (alertShown());
    EXPECT_EQ (slotOf (0, 2).getOriginalAudioFileName(), wav.getFileName());
    EXPECT_EQ (slotOf (0, 3).getOriginalAudioFileName(), other.getFileName());
}

//==============================================================================
TEST (SlotViewInEditor, EditorShowsTheSlotListInItsPlace)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedProjectDir project;
    test::ScopedTempDir sources;
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");

    {
        MainComponent main;
        main.setSize (1280, 800);
        auto& editor = main.getEditor();
        auto* slotView = editor.getSlotView();
        ASSERT_NE (slotView, nullptr);
        EXPECT_EQ (slotView->getName(), "slotView");
        // Width is zeroed before comparing, so only the position and height must match the
        // editor's slot view area.
        EXPECT_EQ (slotView->getBounds().withWidth (0), editor.getSlotViewArea().withWidth (0));

        auto& service = editor.getService();
        service.selectBank (0);
        // Entry 2 has length 0 and is skipped, leaving slot 2 empty. The total is 1.5 + 4.25 + 9.0
        // = 14.75 s, which is checked below.
        const char* names[] = { "kick.wav", "snare with a long name.wav", "", "hat.wav" };
        const double lengths[] = { 1.5, 4.25, 0.0, 9.0 };
        for (int i = 0; i < 4; ++i)
        {
            if (lengths[i] <= 0.0)
                continue;
            const auto file = sources / names[i];
            // Silent mono 16-bit at 8000 Hz, so the sample count sets the length. For example,
            // 4.25 s gives 34000 samples.
            juce::AudioBuffer<float> buffer (1, (int) (lengths[i] * 8000));
            buffer.clear();
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 8000, 1, 16, {}, 0));
            ASSERT_NE (writer, nullptr);
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
            // Resetting the writer finishes the file before assignAudioFile reads it.
            writer.reset();
            ASSERT_TRUE (service.assignAudioFile (i, file));
        }
        service.selectSlot (1);

        // The message loop runs for a while before the total is read and the snapshot is taken.
        test::pumpFor (50);
        EXPECT_NEAR (slotView->getTotalTimeComp().getTotal(), 14.75, 1.0e-3);

        const auto image = main.createComponentSnapshot (main.getLocalBounds(), true, 1.0f);
        const juce::File dir (ZENTO_SCREENSHOT_DIR);
        // The directory is created if it does not already exist.
        dir.createDirectory();
        EXPECT_TRUE (test::ui::savePng (image, dir.getChildFile ("editor-slot-view-1x.png")));

        // The rows' grey plates, and the view's own background below them.
        const auto area = main.getLocalArea (slotView, slotView->getLocalBounds());
        // A point 60 px in and 5 px into the fourth row must show the row colour. A point near the
        // view's bottom, below all rows, must show the view's 0xff232323 background.
        EXPECT_EQ (image.getPixelAt (area.getX() + 60, area.getY() + tableY + 3 * SlotView::rowHeight + 5), juce::Colour (SlotView::rowColour));
        EXPECT_EQ (image.getPixelAt (area.getX() + 20, area.getBottom() - 5), juce::Colour (0xff232323));
    }

    // The settings are deleted here, since this test has no fixture TearDown to do it.
    common::AppSettingsSingleton::deleteInstance();
}
} // namespace
