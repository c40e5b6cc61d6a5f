/*
 * Shows the selected bank as a table with one row per slot, holding number, name, loop and time
 * columns. Above the table sits a meter of the bank's total time against its budget; below it,
 * optional pad panels. The slot state lives in a private copy of SlotListInfoData. The model's
 * observer callbacks update that copy and then refresh the table and total. Key presses, menu
 * items, drops, row drags and name edits go out only as dispatcher commands, and their results
 * come back through those callbacks. The selectingFromModel flag keeps a selection made by the
 * model from being sent back to it as a command.
 */
#include "padkit/slot/SlotView.h"

#include "padkit/dataset/DeviceLimits.h"
#include "padkit/slot/EditableTextCustomComponent.h"
#include "padkit/slot/FileDropRouter.h"
#include "padkit/slot/LoopColumnCustomComponent.h"
#include "padkit/slot/NumberColumnCustomComponent.h"
#include "padkit/slot/SlotSvgImages.h"
#include "padkit/slot/TimeColumnCustomComponent.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/DragDescription.h"

namespace padkit::slot
{
using padkit::dataset::DeviceLimits;

namespace
{
    // The table may hand back a cell made for another column. If its type does not match, it is
    // deleted and replaced; the table owns whatever is returned.
    template <typename Cell>
    Cell* reuseOrMake (juce::Component* existing, const std::function<Cell*()>& make)
    {
        if (auto* cell = dynamic_cast<Cell*> (existing))
            return cell;

        delete existing;
        return make();
    }
} // namespace

//==============================================================================
class SlotView::TableListBoxModel : public juce::TableListBoxModel
{
public:
    explicit TableListBoxModel (SlotView& v)
        : view (v)
    {
    }

    int getNumRows() override { return DeviceLimits::numSlotsPerBank; }

    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override
    {
        auto& table = view.getTable();
        auto colour = juce::Colour (rowColour);

        // A selected row in an unfocused table is drawn dimmed to brightness 0.47, so it still
        // shows but looks inactive.
        if (selected)
        {
            colour = table.findColour (juce::TreeView::selectedItemBackgroundColourId);
            if (! table.hasKeyboardFocus (true))
                colour = colour.withBrightness (0.47f);
        }

        // The row is inset 2 px on each side. The jmax guards keep the size from going negative: a
        // width of 5 gives jmax(5, 8) - 8 = 0.
        const juce::Rectangle<float> area (2.0f, 2.0f, (float) (juce::jmax (width, 8) - 8), (float) (juce::jmax (height, 4) - 4));
        g.setColour (colour);
        g.fillRoundedRectangle (area, 3.0f);

        // The row under a drag in progress gets an outline in the selection colour.
        if (row == table.getDropRow())
        {
            g.setColour (table.findColour (juce::TreeView::selectedItemBackgroundColourId));
            g.drawRoundedRectangle (area, 3.0f, 1.0f);
        }
    }

    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}

    // Every case updates the row, and any state the cell shows, on every call, because cells are
    // reused across rows.
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override
    {
        auto* table = &view.getTable();

        switch (columnId)
        {
            case numberColumn:
            {
                auto* cell = reuseOrMake<NumberColumnCustomComponent> (existing, [table]
                                                                       { return new NumberColumnCustomComponent (table); });
                cell->setRow (row);
                return cell;
            }
            case loopColumn:
            {
                auto* cell = reuseOrMake<LoopColumnCustomComponent> (existing, [table]
                                                                     { return new LoopColumnCustomComponent (table); });
                cell->setRow (row);
                cell->setLoop (view.isLoop (row));
                cell->updateTooltip();
                return cell;
            }
            case nameColumn:
            {
                auto* cell = reuseOrMake<EditableTextCustomComponent> (existing, [this, table]
                                                                       { return new EditableTextCustomComponent (view, *table); });
                cell->setRow (row);
                cell->setFont (juce::Font (14.0f, selected ? juce::Font::bold : juce::Font::plain));
                // Text is not overwritten while the user is editing, so typing in progress
                // survives a refresh.
                if (! cell->isBeingEdited())
                    cell->setText (view.getText (nameColumn, row), juce::dontSendNotification);
                // Long names scroll only in the selected row of a focused table.
                cell->setScrollAllowed (selected && table->hasKeyboardFocus (true));
                return cell;
            }
            case timeColumn:
            {
                auto* cell = reuseOrMake<TimeColumnCustomComponent> (existing, [table]
                                                                     { return new TimeColumnCustomComponent (table); });
                cell->setRow (row);
                cell->setTime (view.getTimeSec (row));
                cell->updateTooltip();
                return cell;
            }
            default:
                break;
        }

        // An unknown column keeps no component, so a reused one is deleted here.
        delete existing;
        return nullptr;
    }

    void selectedRowsChanged (int lastRowSelected) override
    {
        // Only a selection made by the user becomes a select command; one made by
        // selectRowFromModel would otherwise echo back to the model.
        if (! view.selectingFromModel)
            view.dispatcher.invokeSelectSlotCmd (lastRowSelected);
    }

    void deleteKeyPressed (int lastRowSelected) override { view.deleteWithConfirmation (lastRowSelected); }

    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override
    {
        // Rows move with the left button; a right press that wanders is no drag.
        if (juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isRightButtonDown())
            return {};

        // An empty selection gives row -1, for which getText returns an empty name.
        const auto row = rows.isEmpty() ? -1 : rows[0];
        return padkit::ui::DragDescription::makeSlot (row, view.getText (nameColumn, row));
    }

private:
    SlotView& view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableListBoxModel)
};

//==============================================================================
void SlotView::TotalTimeComp::setTotal (double seconds)
{
    totalSec = seconds;
    repaint();
}

bool SlotView::TotalTimeComp::isOverBudget (double seconds)
{
    return seconds > DeviceLimits::maxBankTimeSec;
}

// Maps the total onto the meter's 78 px inner width, capped at full. Half of maxBankTimeSec gives
// 39 px; any total over budget gives 78 px, drawn red.
int SlotView::TotalTimeComp::barWidth (double seconds)
{
    return juce::jmax (0, (int) (juce::jmin (1.0, seconds / DeviceLimits::maxBankTimeSec) * 78.0));
}

void SlotView::TotalTimeComp::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const juce::Font font (10.0f);
    const auto label = TRANS ("Total");

    // The label starts 29 px before the meter; a longer translation ("Gesamt")
    // grows to the left instead of running under the meter.
    const auto labelWidth = juce::jmax (29, font.getStringWidth (label) + 2);
    // The label ends at w - 139, where the meter box begins.
    const juce::Rectangle<int> labelArea (w - 139 - labelWidth, 0, labelWidth, h);
    // The time text is right-aligned in the last 168 px, so it lands to the right of the 80 px
    // box.
    const juce::Rectangle<int> textArea (w - 168, 0, 168, h);

    g.setFont (font);
    g.setColour (juce::Colour (0xffbdbdbd));
    g.drawText (label, labelArea, juce::Justification::centredLeft, false);

    const juce::Rectangle<int> box (w - 139, 0, 80, h);
    g.setColour (juce::Colours::black);
    g.fillRect (box);
    g.setColour (juce::Colour (0xff333333));
    g.drawRect (box, 1);

    g.setColour (isOverBudget (totalSec) ? juce::Colours::red : juce::Colours::white);
    // The bar starts 1 px inside the box's border, and its height leaves 1 px top and bottom.
    g.fillRect (w - 138, 1, barWidth (totalSec), juce::jmax (h, 2) - 2);

    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.setColour (juce::Colours::white);
    g.drawText (TimeColumnCustomComponent::format (totalSec), textArea, juce::Justification::centredRight, false);
}

//==============================================================================
SlotView::SlotView (ISlotCommandDispatcher& dispatcherToUse, ISlotPadCommandDispatcher* padDispatcher)
    : dispatcher (dispatcherToUse)
    , tableModel (std::make_unique<TableListBoxModel> (*this))
    , table (std::make_unique<DraggableTableListBox> ("slotTable", tableModel.get()))
    , areaHeader (SvgImages::headerLeft, SvgImages::headerRight)
{
    auto& header = table->getHeader();
    const auto fixed = juce::TableHeaderComponent::visible;
    // Only the name column is resizable, from 30 px with no maximum. The other three are fixed and
    // total 150 px, which autoSizeNameColumn subtracts.
    header.addColumn ({}, numberColumn, 30, 30, 30, fixed);
    header.addColumn ({}, nameColumn, 30, 30, -1, juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable);
    header.addColumn ({}, loopColumn, 40, 40, 40, fixed);
    header.addColumn ({}, timeColumn, 80, 80, 80, fixed);
    // A zero header height hides the header; the columns only set the cell layout.
    table->setHeaderHeight (0);
    table->setRowHeight (rowHeight);
    table->setMultipleSelectionEnabled (false);
    table->setColour (juce::ListBox::backgroundColourId, juce::Colour (backgroundColour));

    table->rowMovedCallback = [this] (int source, int target)
    { onRowsMoved (source, target); };
    table->itemDroppedCallback = [this] (int row, const juce::String& path)
    { onItemDropped (row, path); };
    table->filesDroppedCallback = [this] (int row, const juce::StringArray& paths)
    { onFilesDropped (row, paths); };
    table->keyPressedCallback = [this] (int row, const juce::KeyPress& key)
    { return onKeyPressed (row, key); };
    table->rightClickCallback = [this] (int row)
    { onRightClick (row); };
    table->focusChangedCallback = [this]
    { refreshTable(); };

    addAndMakeVisible (totalTime);
    addAndMakeVisible (*table);
    refreshTable();

    // With no pad dispatcher, no pad panels are made; getSlotPadPanel then returns null and the
    // layout skips them.
    if (padDispatcher != nullptr)
    {
        for (int i = 0; i < (int) padPanels.size(); ++i)
        {
            padPanels[(size_t) i] = std::make_unique<SlotPadPanel> (*padDispatcher, i);
            padPanels[(size_t) i]->addChangeListener (this);
            // Lets a panel ask about other slots of the bank before a multi-file drop on it.
            padPanels[(size_t) i]->slotHasAudio = [this] (int slot)
            { return hasAudio (slot); };
            addAndMakeVisible (*padPanels[(size_t) i]);
        }
    }
}

SlotView::~SlotView()
{
    for (auto& panel : padPanels)
        if (panel != nullptr)
            panel->removeChangeListener (this);

    // The cells reach back into the view; they go with the table, first.
    table.reset();
}

//==============================================================================
bool SlotView::isValidRow (int row) const noexcept
{
    return DeviceLimits::isSlotIndex (row);
}

void SlotView::refreshTable()
{
    table->updateContent();
    updateRowEnablement();
    table->repaint();
}

void SlotView::updateRowEnablement()
{
    for (int row = 0; row < DeviceLimits::numSlotsPerBank; ++row)
    {
        // Rows and pads for empty slots are disabled, checked again on every refresh.
        if (auto* rowComponent = table->getComponentForRowNumber (row))
            rowComponent->setEnabled (hasAudio (row));

        // A pad plays only what its slot holds; an empty pad still takes drops.
        if (auto* panel = getSlotPadPanel (row))
            panel->setEnabled (hasAudio (row));
    }
}

// The selectRow call below is not wrapped in selectingFromModel, so selectedRowsChanged also sends
// a select command for the played pad.
void SlotView::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A played pad selects its row, as a click on the row would.
    for (int row = 0; row < (int) padPanels.size(); ++row)
        if (padPanels[(size_t) row].get() == source)
            table->selectRow (row);
}

// Sums all rows; before the first load each row counts as 0.
void SlotView::updateTotal()
{
    double total = 0.0;
    for (int row = 0; row < DeviceLimits::numSlotsPerBank; ++row)
        total += getTimeSec (row);

    totalTime.setTotal (total);
}

void SlotView::selectRowFromModel (int row)
{
    // Raises the flag only for the duration of the selectRow call and restores it afterwards.
    const juce::ScopedValueSetter<bool> fromModel (selectingFromModel, true);
    table->selectRow (row);
}

void SlotView::onSlotLoaded (const std::unique_ptr<SlotListInfoData>& newInfo)
{
    if (newInfo == nullptr)
        return;

    // Keeps its own copy, so later edits here never change the caller's data.
    info = std::make_unique<SlotListInfoData> (*newInfo);
    refreshTable();

    // A selected index outside the bank, such as -1, leaves the current selection as it is.
    if (isValidRow (info->selectedIdx))
        selectRowFromModel (info->selectedIdx);

    updateTotal();
}

void SlotView::onSlotChanged (int idx, bool audio, const juce::String& name, double timeSec, bool loop)
{
    // Each per-slot callback is ignored until onSlotLoaded has supplied info.
    if (info == nullptr || ! isValidRow (idx))
        return;

    info->slots[(size_t) idx] = { audio, name, timeSec, loop };
    refreshTable();
    updateTotal();
}

void SlotView::onBankNameChanged (const juce::String&) {}

void SlotView::onSlotNameChanged (int idx, const juce::String& name)
{
    if (info == nullptr || ! isValidRow (idx))
        return;

    info->slots[(size_t) idx].name = name;
    refreshTable();
}

void SlotView::onSlotTimeChanged (int idx, double timeSec)
{
    if (info == nullptr || ! isValidRow (idx))
        return;

    info->slots[(size_t) idx].timeSec = timeSec;
    refreshTable();
    updateTotal();
}

void SlotView::onSlotLoopChanged (int idx, bool loop)
{
    if (info == nullptr || ! isValidRow (idx))
        return;

    info->slots[(size_t) idx].loop = loop;
    refreshTable();
}

void SlotView::onSlotSelected (int idx)
{
    if (! isValidRow (idx))
        return;

    // The row is selected even before any info has loaded; only the stored index needs info.
    if (info != nullptr)
        info->selectedIdx = idx;

    selectRowFromModel (idx);
}

void SlotView::onClipboardChanged (padkit::service::ClipboardInfoData clipboard)
{
    // Kept for enabling Paste and for naming the clipboard item in the menu.
    clipboardKind = clipboard.kind;
    clipboardName = clipboard.name;
}

void SlotView::onLanguageChanged()
{
    refreshTable();
    totalTime.repaint();

    for (auto& panel : padPanels)
        if (panel != nullptr)
            panel->updateTooltip();
}

//==============================================================================
juce::String SlotView::getText (int, int row) const
{
    if (info == nullptr || ! isValidRow (row))
        return {};

    return info->slots[(size_t) row].name;
}

bool SlotView::hasAudio (int row) const
{
    return info != nullptr && isValidRow (row) && info->slots[(size_t) row].hasAudio;
}

bool SlotView::isLoop (int row) const
{
    return info != nullptr && isValidRow (row) && info->slots[(size_t) row].loop;
}

double SlotView::getTimeSec (int row) const
{
    if (info == nullptr || ! isValidRow (row))
        return 0.0;

    return info->slots[(size_t) row].timeSec;
}

bool SlotView::hasSlotOnClipboard() const noexcept
{
    return clipboardKind == (int) padkit::dataset::ClipboardKind::slot;
}

//==============================================================================
void SlotView::onItemPasted (int row)
{
    if (! isValidRow (row))
        return;

    // The action may run later from the dialog, so it checks that the view still exists.
    auto paste = [safeThis = juce::Component::SafePointer<SlotView> (this), row]
    {
        if (safeThis != nullptr)
            safeThis->dispatcher.invokePasteCmd (row);
    };

    // A confirmation is asked only when the paste would replace audio.
    if (hasAudio (row))
        padkit::ui::DialogHelper::showSlotOverwriteConfirmation (paste);
    else
        paste();
}

void SlotView::onItemDropped (int row, const juce::String& path)
{
    onFilesDropped (row, juce::StringArray (path));
}

void SlotView::onFilesDropped (int row, const juce::StringArray& paths)
{
    // Drops onto no row, or with an empty first path, are ignored.
    if (! isValidRow (row) || paths.isEmpty() || paths[0].isEmpty())
        return;

    const juce::Component::SafePointer<SlotView> safeThis (this);
    FileDropRouter::Actions actions;
    actions.slotHasAudio = [this] (int slot)
    { return hasAudio (slot); };
    actions.assignOne = [safeThis, row] (const juce::File& file)
    {
        if (safeThis != nullptr)
            safeThis->dispatcher.invokeAssignAudioCmd (row, file);
    };
    actions.assignMany = [safeThis, row] (const juce::StringArray& many)
    {
        if (safeThis != nullptr)
            safeThis->dispatcher.invokeAssignAudioFilesCmd (row, many);
    };

    // FileDropRouter chooses between the single-file and multi-file actions for these paths.
    FileDropRouter::route (paths, row, actions);
}

void SlotView::onFilesOffered (const juce::StringArray& paths)
{
    // Only the first offered path is used, and only if its name marks it as audio. It goes to the
    // selected slot, and an invalid selected index is ignored further on.
    if (info != nullptr && ! paths.isEmpty() && padkit::ui::DragDescription::isAudioFileName (juce::File (paths[0]).getFileName()))
        onItemDropped (info->selectedIdx, paths[0]);
}

void SlotView::onNameEdited (int row, const juce::String& text)
{
    if (isValidRow (row))
        dispatcher.invokeChangeSlotNameCmd (row, text);
}

void SlotView::onRowsMoved (int sourceRow, int targetRow)
{
    if (isValidRow (sourceRow) && isValidRow (targetRow) && sourceRow != targetRow)
        dispatcher.invokeSwapSlotCmd (sourceRow, targetRow);
}

bool SlotView::onKeyPressed (int row, const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();
    // Matches Command plus the letter only, with Shift and Alt up and the key code lower-cased.
    // Command+Shift+V is therefore not a paste.
    const auto isCommand = [&] (juce::juce_wchar letter)
    {
        return mods.isCommandDown() && ! mods.isShiftDown() && ! mods.isAltDown()
               && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == letter;
    };

    if (isCommand ('x'))
    {
        if (hasAudio (row))
            dispatcher.invokeCutSlotCmd (row);
        // Each recognised shortcut returns true even when it does nothing, for example Cut on an
        // empty slot, so the key is not passed on.
        return true;
    }

    if (isCommand ('c'))
    {
        if (hasAudio (row))
            dispatcher.invokeCopySlotCmd (row);
        return true;
    }

    if (isCommand ('v'))
    {
        if (isValidRow (row) && hasSlotOnClipboard())
            onItemPasted (row);
        return true;
    }

    if (code == juce::KeyPress::F2Key)
    {
        showNameEditor (row);
        return true;
    }

    // Audition: plays the selected slot's sample, or stops it.
    if (code == juce::KeyPress::spaceKey && ! mods.isAnyModifierKeyDown())
    {
        // Plays only when the slot holds audio and a pad panel exists for the row.
        if (hasAudio (row))
            if (auto* pad = getSlotPadPanel (row))
                pad->togglePlayback();
        return true;
    }

    return false;
}

void SlotView::deleteWithConfirmation (int row)
{
    // Empty slots have nothing to delete, so no dialog is shown.
    if (! hasAudio (row))
        return;

    padkit::ui::DialogHelper::showSlotDeleteConfirmation (getText (nameColumn, row),
                                                          [safeThis = juce::Component::SafePointer<SlotView> (this), row]
                                                          {
                                                              if (safeThis != nullptr)
                                                                  safeThis->dispatcher.invokeDeleteSlotCmd (row);
                                                          });
}

void SlotView::showNameEditor (int row)
{
    if (! isValidRow (row))
        return;

    table->scrollToEnsureRowIsOnscreen (row);

    if (auto* cell = dynamic_cast<EditableTextCustomComponent*> (table->getCellComponent (nameColumn, row)))
        cell->showEditor();
}

juce::PopupMenu SlotView::createContextMenu (int row) const
{
    juce::PopupMenu menu;
    const auto audio = hasAudio (row);
    const auto paste = hasSlotOnClipboard();

    menu.addItem (cutItem, TRANS ("Cut"), audio);
    menu.addItem (copyItem, TRANS ("Copy"), audio);
    // When the clipboard holds a slot, its name goes into the Paste label.
    menu.addItem (pasteItem, paste ? TRANS ("Paste '{name}'").replace ("{name}", clipboardName) : TRANS ("Paste"), paste);
    menu.addSeparator();
    menu.addItem (deleteItem, TRANS ("Delete"), audio);
    menu.addItem (renameItem, TRANS ("Rename"), audio);
    return menu;
}

void SlotView::performMenuItem (int row, int itemId)
{
    // The menu answers asynchronously, so each item checks the row's state again at the moment it
    // is chosen.
    if (! isValidRow (row))
        return;

    switch (itemId)
    {
        case cutItem:
            if (hasAudio (row))
                dispatcher.invokeCutSlotCmd (row);
            break;
        case copyItem:
            if (hasAudio (row))
                dispatcher.invokeCopySlotCmd (row);
            break;
        case pasteItem:
            if (hasSlotOnClipboard())
                onItemPasted (row);
            break;
        case deleteItem:
            deleteWithConfirmation (row);
            break;
        case renameItem:
            showNameEditor (row);
            break;
        default:
            break;
    }
}

void SlotView::onRightClick (int row)
{
    // A negative row, such as a click below the last row, opens no menu.
    if (row < 0)
        return;

    createContextMenu (row).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (table.get()).withMousePosition(),
                                           [safeThis = juce::Component::SafePointer<SlotView> (this), row] (int result)
                                           {
                                               // A result of 0 means the menu was dismissed without
                                               // a choice.
                                               if (safeThis != nullptr && result != 0)
                                                   safeThis->performMenuItem (row, result);
                                           });
}

//==============================================================================
void SlotView::autoSizeNameColumn()
{
    // Subtracts the 150 px of fixed columns. With a width of 400 and a 1 px outline this gives
    // 248, or 240 if an 8 px scrollbar is visible, and never less than 30.
    auto width = table->getWidth() - 2 * table->getOutlineThickness() - 150;

    if (table->getVerticalScrollBar().isVisible())
        width -= table->getVerticalScrollBar().getWidth();

    table->getHeader().setColumnWidth (nameColumn, juce::jmax (30, width));
}

void SlotView::resized()
{
    const auto w = getWidth();
    totalTime.setBounds (10, 29, juce::jmax (0, w - 20), 10);
    // The table is tall enough for every row plus 4 px, so it does not scroll. It starts 18 px
    // below the meter, at y = 57.
    table->setBounds (0, totalTime.getBottom() + 18, w, DeviceLimits::numSlotsPerBank * rowHeight + 4);
    autoSizeNameColumn();
    layOutPadPanels();
}

SlotPadPanel* SlotView::getSlotPadPanel (int slot) const noexcept
{
    // Returns null for a slot outside the panel array, or when no panels were made.
    return juce::isPositiveAndBelow (slot, (int) padPanels.size()) ? padPanels[(size_t) slot].get() : nullptr;
}

void SlotView::layOutPadPanels()
{
    // The pads take the area under the table, side by side and centred.
    juce::FlexBox flex;
    flex.flexDirection = juce::FlexBox::Direction::row;
    flex.flexWrap = juce::FlexBox::Wrap::noWrap;
    flex.justifyContent = juce::FlexBox::JustifyContent::center;
    flex.alignContent = juce::FlexBox::AlignContent::center;
    flex.alignItems = juce::FlexBox::AlignItems::stretch;

    for (auto& panel : padPanels)
        if (panel != nullptr)
            flex.items.add (juce::FlexItem (*panel)
                                .withMinWidth ((float) SlotPadPanel::panelWidth)
                                .withMinHeight ((float) SlotPadPanel::panelHeight));

    // The pads share the strip from the table's bottom edge to the view's bottom edge. Each keeps
    // at least panelWidth by panelHeight.
    flex.performLayout (getLocalBounds().withTop (table->getBottom()));
}

void SlotView::paint (juce::Graphics& g)
{
    const auto w = getWidth();

    g.setColour (juce::Colour (backgroundColour));
    // The whole view is filled as one rounded rectangle before the header is drawn over it.
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

    areaHeader.paint (g, w);
}
} // namespace padkit::slot
