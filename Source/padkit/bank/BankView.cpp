/*
 * Shows the device set's banks as a fixed-length table with favourite, number, name and time
 * columns, plus an export button. BankView keeps its own copy of the last BankListInfoData it was
 * sent and patches it from the observer callbacks; the nested table model reads that copy to build
 * or reuse one component per cell. User actions such as edits, drops, pastes, row moves, keys and
 * menu choices do not touch the copy: they go to the IBankCommandDispatcher, and the copy changes
 * only when the callbacks report back. Confirmations and menus answer later, so their callbacks
 * hold a SafePointer and do nothing once the view is gone.
 */
#include "padkit/bank/BankView.h"

#include "padkit/PadkitLookAndFeel.h"
#include "padkit/bank/BankSvgImages.h"
#include "padkit/bank/EditableTextCustomComponent.h"
#include "padkit/bank/FavoriteColumnCustomComponent.h"
#include "padkit/bank/NumberColumnCustomComponent.h"
#include "padkit/bank/TimeColumnCustomComponent.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/DragDescription.h"

namespace padkit::bank
{
using padkit::dataset::DeviceLimits;

namespace
{
    // Lets refreshComponentForCell keep a cell of the right type across refreshes; a component of
    // another type is deleted and replaced by make(). Deleting null does nothing, so the first
    // call for a cell simply makes one.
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
class BankView::TableListBoxModel : public juce::TableListBoxModel
{
public:
    explicit TableListBoxModel (BankView& v)
        : view (v)
    {
    }

    // The row count is fixed at the device's bank count whether or not data has been loaded; rows
    // without data show an empty name and zero time through the view's getters.
    int getNumRows() override { return DeviceLimits::numBanks; }

    // Selected rows use the selection colour, dimmed to brightness 0.47 when neither the table nor
    // any child of it has focus; unselected odd rows get the alternate stripe. The 1-pixel outline
    // of the drop row is drawn after the fill, so it stays visible over a selected row.
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override
    {
        auto& table = view.getTable();

        if (selected)
        {
            auto colour = table.findColour (juce::TreeView::selectedItemBackgroundColourId);
            if (! table.hasKeyboardFocus (true))
                colour = colour.withBrightness (0.47f);
            g.fillAll (colour);
        }
        else if (row % 2 == 1)
        {
            g.fillAll (table.findColour (juce::TreeView::oddItemsColourId));
        }

        if (row == table.getDropRow())
        {
            g.setColour (table.findColour (juce::TreeView::selectedItemBackgroundColourId));
            g.drawRect (0, 0, width, height, 1);
        }
    }

    // Every column is drawn by its own component, so nothing is painted here.
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}

    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override
    {
        auto* table = &view.getTable();

        switch (columnId)
        {
            case favoriteColumn:
            {
                auto* cell = reuseOrMake<FavoriteColumnCustomComponent> (existing, [this]
                                                                         { return new FavoriteColumnCustomComponent (view); });
                cell->setRow (row);
                // No star is lit until bank data has been loaded.
                cell->setToggleState (view.hasInfo() && row == view.getFavoriteIdx(), juce::dontSendNotification);
                cell->setTooltip (TRANS ("Set as FAVORITE BANK"));
                return cell;
            }
            case numberColumn:
            {
                auto* cell = reuseOrMake<NumberColumnCustomComponent> (existing, [table]
                                                                       { return new NumberColumnCustomComponent (table); });
                cell->setRow (row);
                // The number cell uses the same budget test as the name and time cells, so all
                // three agree on whether a row is over the limit.
                cell->setOverLimit (TimeColumnCustomComponent::isOverBudget (view.getTimeSec (row)));
                return cell;
            }
            case nameColumn:
            {
                auto* cell = reuseOrMake<EditableTextCustomComponent> (existing, [this, table]
                                                                       { return new EditableTextCustomComponent (view, *table); });
                cell->setRow (row);
                // The selected flag comes with every refresh, so the bold name follows the
                // selection as it moves.
                cell->setFont (juce::Font (14.0f, selected ? juce::Font::bold : juce::Font::plain));
                // While the user is typing, the text is left alone; otherwise a refresh caused by
                // another row's change would throw away the edit in progress.
                if (! cell->isBeingEdited())
                    cell->setText (view.getText (nameColumn, row), juce::dontSendNotification);
                // Scrolling the text is allowed only on the selected row while focus is in the
                // table; focusChangedCallback refreshes the table, so this is worked out again
                // each time focus moves.
                cell->setScrollAllowed (selected && table->hasKeyboardFocus (true));

                // A bank the device cannot play shows in red before any export is tried.
                if (TimeColumnCustomComponent::isOverBudget (view.getTimeSec (row)))
                    cell->setColour (juce::Label::textColourId, juce::Colours::red);
                else
                    cell->removeColour (juce::Label::textColourId);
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

        // For any other column id the recycled component is deleted and the cell stays empty.
        delete existing;
        return nullptr;
    }

    // selectingFromModel is raised by selectRowFromModel, so a selection driven by the observer is
    // not sent back as a new select command; only a selection the user makes reaches
    // invokeSelectBankCmd.
    void selectedRowsChanged (int lastRowSelected) override
    {
        if (! view.selectingFromModel)
            view.dispatcher.invokeSelectBankCmd (lastRowSelected);
    }

    // The Delete key takes the same confirmation path as the context menu's Delete.
    void deleteKeyPressed (int lastRowSelected) override { view.deleteWithConfirmation (lastRowSelected); }

    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override
    {
        // Rows move with the left button; a right press that wanders is no drag.
        if (juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isRightButtonDown())
            return {};

        // With no rows, -1 is passed on, and getText gives an empty name for it.
        const auto row = rows.isEmpty() ? -1 : rows[0];
        return padkit::ui::DragDescription::makeBank (row, view.getText (nameColumn, row));
    }

private:
    BankView& view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableListBoxModel)
};

//==============================================================================
class BankView::ExportButton : public juce::Button
{
public:
    ExportButton()
        : juce::Button ("exportButton")
        , image (padkit::LookAndFeel::makeDrawable (SvgImages::exportButton))
    {
        setButtonText ("EXPORT");
    }

    // Draws a 2-pixel black rounded outline, then an inner grey outline and a dark vertical
    // gradient inside it, each colour passed through shade. shade multiplies saturation by 1.3
    // with focus and by 0.9 without, halves alpha when disabled, and contrasts by 0.2 when pressed
    // or by 0.05 when hovered.
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        const auto w = (float) getWidth(), h = (float) getHeight();

        auto shade = [&] (juce::Colour c)
        {
            c = c.withMultipliedSaturation (hasKeyboardFocus (false) ? 1.3f : 0.9f);
            if (! isEnabled())
                c = c.withMultipliedAlpha (0.5f);
            if (down)
                c = c.contrasting (0.2f);
            else if (highlighted)
                c = c.contrasting (0.05f);
            return c;
        };

        g.setColour (shade (juce::Colours::black));
        // jmax keeps the size from going negative on a tiny button: a width of 1 gives 2 - 2 = 0
        // rather than -1.
        g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (w, 2.0f) - 2.0f, juce::jmax (h, 2.0f) - 2.0f, 5.0f, 2.0f);

        const juce::Rectangle<float> inner (2.0f, 2.0f, juce::jmax (w, 4.0f) - 4.0f, juce::jmax (h, 4.0f) - 4.0f);
        g.setColour (shade (juce::Colour (0xff4b4b4b)));
        g.drawRoundedRectangle (inner, 4.0f, 2.0f);

        g.setGradientFill (juce::ColourGradient::vertical (shade (juce::Colour (0xff424242)), inner.getY(), shade (juce::Colour (0xff232323)), inner.getBottom()));
        g.fillRoundedRectangle (inner, 4.0f);

        // The image carries the word; the button text is for accessibility only.
        if (image != nullptr)
            image->drawAt (g, (w - 96.0f) / 2.0f, (h - 24.0f) / 2.0f, isEnabled() ? 1.0f : 0.5f);
    }

private:
    std::unique_ptr<juce::Drawable> image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportButton)
};

//==============================================================================
BankView::BankView (IBankCommandDispatcher& dispatcherToUse)
    : dispatcher (dispatcherToUse)
    , tableModel (std::make_unique<TableListBoxModel> (*this))
    , table (std::make_unique<DraggableTableListBox> ("bankTable", tableModel.get()))
    , exportButton (std::make_unique<ExportButton>())
    , headerLeft (padkit::LookAndFeel::makeDrawable (SvgImages::headerLeft))
    , headerRight (padkit::LookAndFeel::makeDrawable (SvgImages::headerRight))
{
    // Only the name column can resize. The other three have equal minimum and maximum widths of
    // 24, 26 and 90, which add up to the 140 that autoSizeNameColumn subtracts.
    auto& header = table->getHeader();
    const auto fixed = juce::TableHeaderComponent::visible;
    header.addColumn ({}, favoriteColumn, 24, 24, 24, fixed);
    header.addColumn ({}, numberColumn, 26, 26, 26, fixed);
    header.addColumn ({}, nameColumn, 30, 30, -1, juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable);
    header.addColumn ({}, timeColumn, 90, 90, 90, fixed);
    // A header height of 0 hides the column header; the columns carry empty titles anyway.
    table->setHeaderHeight (0);
    table->setRowHeight (rowHeight);
    table->setMultipleSelectionEnabled (false);

    // The table reports row moves, drops, keys, right clicks and focus changes through these
    // callbacks. Each one captures this, which stays valid because the destructor destroys the
    // table before anything else.
    table->rowMovedCallback = [this] (int source, int target)
    { onRowsMoved (source, target); };
    table->itemDroppedCallback = [this] (int collectionIdx, const juce::String& name, int target)
    { onItemDropped (collectionIdx, name, target); };
    table->keyPressedCallback = [this] (int row, const juce::KeyPress& key)
    { return onKeyPressed (row, key); };
    table->rightClickCallback = [this] (int row)
    { onRightClick (row); };
    table->focusChangedCallback = [this]
    { refreshTable(); };

    addAndMakeVisible (*table);

    exportButton->addListener (this);
    addAndMakeVisible (*exportButton);

    updateTooltips();
    // Builds the cells once, before any data arrives; they show empty names and zero times until
    // onBankLoaded.
    table->updateContent();
}

BankView::~BankView()
{
    // The listener is removed while the button still exists.
    exportButton->removeListener (this);
    // The cells reach back into the view; they go with the table, first.
    table.reset();
}

juce::Button& BankView::getExportButton() noexcept { return *exportButton; }

//==============================================================================
bool BankView::isValidRow (int row) const noexcept
{
    return DeviceLimits::isBankIndex (row);
}

void BankView::refreshTable()
{
    table->updateContent();
    table->repaint();
}

void BankView::selectRowFromModel (int row)
{
    // ScopedValueSetter puts the flag's earlier value back on the way out, even if selectRow
    // throws.
    const juce::ScopedValueSetter<bool> fromModel (selectingFromModel, true);
    table->selectRow (row);
}

void BankView::onBankLoaded (const std::unique_ptr<BankListInfoData>& newInfo)
{
    // A null update is ignored and the earlier copy is kept. Otherwise the data is copied, because
    // the caller keeps ownership of its unique_ptr.
    if (newInfo == nullptr)
        return;

    info = std::make_unique<BankListInfoData> (*newInfo);
    // The table is refreshed before the row is selected, so the selected row's cells are rebuilt
    // from the new data.
    refreshTable();

    // An out-of-range selectedIdx leaves the table's current selection as it was.
    if (isValidRow (info->selectedIdx))
        selectRowFromModel (info->selectedIdx);
}

void BankView::onBankChanged (int idx, const juce::String& name, double timeSec)
{
    // Updates that arrive before the first load are dropped, since there is no copy to patch.
    if (info == nullptr || ! isValidRow (idx))
        return;

    info->banks[(size_t) idx] = { name, timeSec };
    refreshTable();
}

void BankView::onBankNameChanged (int idx, const juce::String& name)
{
    if (info == nullptr || ! isValidRow (idx))
        return;

    info->banks[(size_t) idx].name = name;
    refreshTable();
}

void BankView::onBankTimeChanged (int idx, double timeSec)
{
    if (info == nullptr || ! isValidRow (idx))
        return;

    info->banks[(size_t) idx].timeSec = timeSec;
    refreshTable();
}

void BankView::onFavoriteChanged (int idx)
{
    if (info == nullptr || ! isValidRow (idx))
        return;

    info->favoriteIdx = idx;
    refreshTable();
}

void BankView::onBankSelected (int idx)
{
    // Unlike the other callbacks, a selection is applied to the table even before data is loaded;
    // the copy is updated only if it exists.
    if (! isValidRow (idx))
        return;

    if (info != nullptr)
        info->selectedIdx = idx;

    selectRowFromModel (idx);
}

void BankView::onClipboardChanged (padkit::service::ClipboardInfoData clipboard)
{
    // Only the kind and the name are kept; the name is what a paste proposes for the target bank
    // and what the Paste menu item shows.
    clipboardKind = clipboard.kind;
    clipboardName = clipboard.name;
}

void BankView::onLanguageChanged()
{
    // refreshTable makes every cell run its setters again, so the cells' tooltips are rebuilt in
    // the new language as well.
    updateTooltips();
    refreshTable();
}

void BankView::updateTooltips()
{
    exportButton->setTooltip (TRANS ("Write BANK information and sample audio sources for each SLOT to storage media."));
}

//==============================================================================
juce::String BankView::getText (int, int row) const
{
    // The column argument is ignored, since names are the only text in this table.
    if (info == nullptr || ! isValidRow (row))
        return {};

    return info->banks[(size_t) row].name;
}

bool BankView::existsInOtherRows (int, int row, const juce::String& name) const
{
    // The column argument is ignored. The edited row is skipped, so a bank keeping its own name is
    // no clash. Names are compared exactly, case included.
    if (info == nullptr)
        return false;

    for (int i = 0; i < DeviceLimits::numBanks; ++i)
        if (i != row && info->banks[(size_t) i].name == name)
            return true;

    return false;
}

int BankView::indexOf (const juce::String& name) const
{
    // Gives the first row whose name matches exactly, or -1 when there is no data or no match; an
    // empty name matches the first unnamed bank.
    if (info == nullptr)
        return -1;

    for (int i = 0; i < DeviceLimits::numBanks; ++i)
        if (info->banks[(size_t) i].name == name)
            return i;

    return -1;
}

juce::String BankView::getIncrementedName (const juce::String& name) const
{
    // With 15 banks the number never passes two digits, so "(nn)" after the
    // base keeps the result within the name limit.
    constexpr int suffixRoom = 4;
    const auto base = name.substring (0, DeviceLimits::maxNameLength - suffixRoom);

    // Tries (2), (3) and so on until no bank has that name; with "Live" and "Live(2)" taken it
    // returns "Live(3)". The loop ends within numBanks + 1 tries, because only numBanks names can
    // be taken.
    for (int n = 2;; ++n)
    {
        const auto candidate = base + juce::String::formatted ("(%d)", n);
        if (indexOf (candidate) < 0)
            return candidate;
    }
}

// -1 stands for no data loaded; it is never a valid row, so no star or selection can match it.
int BankView::getFavoriteIdx() const noexcept { return info != nullptr ? info->favoriteIdx : -1; }
int BankView::getSelectedIdx() const noexcept { return info != nullptr ? info->selectedIdx : -1; }

double BankView::getTimeSec (int row) const
{
    if (info == nullptr || ! isValidRow (row))
        return 0.0;

    return info->banks[(size_t) row].timeSec;
}

bool BankView::isBankEmpty (int row) const
{
    // Rows that are out of range or have no data count as empty, which lets drops and pastes onto
    // them skip the overwrite question.
    if (info == nullptr || ! isValidRow (row))
        return true;

    const auto& bank = info->banks[(size_t) row];
    // A bank is empty only when it has neither a name nor any time.
    return bank.name.isEmpty() && bank.timeSec <= 0.0;
}

bool BankView::hasBankOnClipboard() const noexcept
{
    // The stored kind is an int compared with the bank kind, so only a copied bank enables paste.
    return clipboardKind == (int) padkit::dataset::ClipboardKind::bank;
}

//==============================================================================
void BankView::onItemDropped (int collectionIdx, const juce::String& name, int targetRow)
{
    if (! isValidRow (targetRow))
        return;

    // The dropped name is kept when no bank has it, or when only the target has it and is about to
    // be replaced; otherwise a numbered name is used. For example, dropping "Live" on row 3 while
    // row 0 is "Live" assigns "Live(2)".
    const auto holder = indexOf (name);
    const auto chosen = (holder < 0 || holder == targetRow) ? name : getIncrementedName (name);

    // The name is chosen now, before any confirmation, and captured together with a SafePointer,
    // because the dialog may call back after the view has gone.
    auto assign = [safeThis = juce::Component::SafePointer<BankView> (this), collectionIdx, targetRow, chosen]
    {
        if (safeThis != nullptr)
            safeThis->dispatcher.invokeAssignBankCmd (collectionIdx, targetRow, chosen);
    };

    // An empty target is assigned at once; an occupied one waits for the user's answer.
    if (isBankEmpty (targetRow))
        assign();
    else
        padkit::ui::DialogHelper::showBankOverwriteConfirmation (assign);
}

void BankView::onItemPasted (int targetRow, const juce::String& name)
{
    if (! isValidRow (targetRow))
        return;

    const auto holder = indexOf (name);
    const auto keepName = holder < 0 || holder == targetRow;
    // Works like a drop, except that when the name can stay, the paste command is sent with no
    // name at all.
    const auto newName = keepName ? juce::String() : getIncrementedName (name);

    auto paste = [safeThis = juce::Component::SafePointer<BankView> (this), targetRow, keepName, newName]
    {
        if (safeThis == nullptr)
            return;

        if (keepName)
            safeThis->dispatcher.invokePasteCmd (targetRow);
        else
            safeThis->dispatcher.invokePasteCmd (targetRow, newName);
    };

    if (isBankEmpty (targetRow))
        paste();
    else
        padkit::ui::DialogHelper::showBankOverwriteConfirmation (paste);
}

void BankView::onFavoriteClicked (int row)
{
    // The lit star stays lit: the favourite moves, it is never cleared.
    if (isValidRow (row) && row != getFavoriteIdx())
        dispatcher.invokeSetFavoriteCmd (row);
}

void BankView::onNameEdited (int row, const juce::String& typed)
{
    if (! isValidRow (row))
        return;

    // Compared as it will be stored: "Live " is Live.
    const auto text = typed.trim();

    if (text.isNotEmpty() && existsInOtherRows (nameColumn, row, text))
    {
        // Refused quietly: the row shows its bank's name again.
        if (auto* cell = dynamic_cast<EditableTextCustomComponent*> (table->getCellComponent (nameColumn, row)))
            cell->setText (getText (nameColumn, row), juce::dontSendNotification);
        return;
    }

    // An empty name is passed on rather than refused, since it never counts as a clash; the
    // trimmed text is what gets sent.
    dispatcher.invokeChangeBankNameCmd (row, text);
}

void BankView::onRowsMoved (int sourceRow, int targetRow)
{
    // Moves onto the same row or out of range send nothing.
    if (! isValidRow (sourceRow) || ! isValidRow (targetRow) || sourceRow == targetRow)
        return;

    // The favourite stays on its position in the device set; the star
    // follows the bank the user moved.
    const auto favoriteWasSource = getFavoriteIdx() == sourceRow;

    // The swap is sent first, so the favourite command names the bank's new position: moving the
    // favourite from row 2 to row 5 swaps 2 and 5, then sets 5.
    dispatcher.invokeSwapBankCmd (sourceRow, targetRow);

    if (favoriteWasSource)
        dispatcher.invokeSetFavoriteCmd (targetRow);
}

bool BankView::onKeyPressed (int row, const juce::KeyPress& key)
{
    // Every handled key returns true, even when it does nothing (no valid row, nothing on the
    // clipboard), so the table never handles it a second time; only unhandled keys return false.
    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();
    // Command must be held with neither Shift nor Alt. The key code is lowered before comparing,
    // so a code of 'C' matches 'c'.
    const auto isCommand = [&] (juce::juce_wchar letter)
    {
        return mods.isCommandDown() && ! mods.isShiftDown() && ! mods.isAltDown()
               && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == letter;
    };

    if (isCommand ('c'))
    {
        if (isValidRow (row))
            dispatcher.invokeCopyBankCmd (row);
        return true;
    }

    if (isCommand ('v'))
    {
        if (isValidRow (row) && hasBankOnClipboard())
            onItemPasted (row, clipboardName);
        return true;
    }

    // F2 opens the name editor; showNameEditor checks the row itself.
    if (code == juce::KeyPress::F2Key)
    {
        showNameEditor (row);
        return true;
    }

    // Space on its own moves the favourite; with any modifier held the key is passed on.
    if (code == juce::KeyPress::spaceKey && ! mods.isAnyModifierKeyDown())
    {
        onFavoriteClicked (row);
        return true;
    }

    return false;
}

void BankView::deleteWithConfirmation (int row)
{
    // An empty bank has nothing to delete, so no question is asked and nothing is sent.
    if (! isValidRow (row) || isBankEmpty (row))
        return;

    padkit::ui::DialogHelper::showBankDeleteConfirmation (getText (nameColumn, row),
                                                          [safeThis = juce::Component::SafePointer<BankView> (this), row]
                                                          {
                                                              if (safeThis != nullptr)
                                                                  safeThis->dispatcher.invokeDeleteBankCmd (row);
                                                          });
}

void BankView::showNameEditor (int row)
{
    if (! isValidRow (row))
        return;

    // Scrolling first brings the row on screen so that getCellComponent has a cell to return; if
    // no name cell is found, nothing opens.
    table->scrollToEnsureRowIsOnscreen (row);

    if (auto* cell = dynamic_cast<EditableTextCustomComponent*> (table->getCellComponent (nameColumn, row)))
        cell->showEditor();
}

juce::PopupMenu BankView::createContextMenu (int row) const
{
    juce::PopupMenu menu;
    // Copy and Rename are always enabled; Paste only when a bank is on the clipboard, with its
    // name in the label, and Delete only for a bank that is not empty.
    const auto paste = hasBankOnClipboard();

    menu.addItem (copyItem, TRANS ("Copy"));
    menu.addItem (pasteItem, paste ? TRANS ("Paste '{name}'").replace ("{name}", clipboardName) : TRANS ("Paste"), paste);
    menu.addSeparator();
    menu.addItem (deleteItem, TRANS ("Delete"), ! isBankEmpty (row));
    menu.addItem (renameItem, TRANS ("Rename"));
    return menu;
}

void BankView::performMenuItem (int row, int itemId)
{
    if (! isValidRow (row))
        return;

    switch (itemId)
    {
        case copyItem:
            dispatcher.invokeCopyBankCmd (row);
            break;
        case pasteItem:
            // The clipboard is checked again because the menu is asynchronous and its contents may
            // have changed while the menu was open.
            if (hasBankOnClipboard())
                onItemPasted (row, clipboardName);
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

void BankView::onRightClick (int row)
{
    // A negative row opens no menu; other invalid rows still get one, but performMenuItem ignores
    // them.
    if (row < 0)
        return;

    // The result comes later, so the callback is guarded by a SafePointer; a result of 0 means the
    // menu was dismissed without a choice.
    createContextMenu (row).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (table.get()).withMousePosition(),
                                           [safeThis = juce::Component::SafePointer<BankView> (this), row] (int result)
                                           {
                                               if (safeThis != nullptr && result != 0)
                                                   safeThis->performMenuItem (row, result);
                                           });
}

//==============================================================================
void BankView::buttonClicked (juce::Button* button)
{
    // The click only asks the dispatcher to show the export dialog.
    if (button == exportButton.get())
        dispatcher.invokeShowExportDialogCmd();
}

void BankView::autoSizeNameColumn()
{
    // The name column takes what is left after the outline on both sides and the 140 pixels of
    // fixed columns, less the scrollbar when it is shown, and never less than 30. A 400-wide table
    // with a 1-pixel outline and no scrollbar gives 400 - 2 - 140 = 258.
    auto width = table->getWidth() - 2 * table->getOutlineThickness() - 140;

    if (table->getVerticalScrollBar().isVisible())
        width -= table->getVerticalScrollBar().getWidth();

    table->getHeader().setColumnWidth (nameColumn, juce::jmax (30, width));
}

void BankView::resized()
{
    const auto w = getWidth();
    // The table sits 10 pixels in from each side at y 35 with a fixed height of 252. The name
    // column is sized after setBounds, so it uses the new width.
    table->setBounds (10, 35, juce::jmax (0, w - 20), 252);
    autoSizeNameColumn();

    // The export button is centred horizontally, 10 pixels below the table.
    exportButton->setBounds ((w - exportButtonWidth) / 2, table->getBottom() + 10, exportButtonWidth, exportButtonHeight);
}

void BankView::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    // The row's image fades out in a window of its own, and the area it
    // uncovers was not always reported to the editor's window, which then
    // kept showing the image until the pointer moved.
    constexpr int fadeOutMs = 120;
    // The timer fires 80 ms after the 120 ms fade, at 200 ms, so it comes once the image has gone.
    repaintAfterDrag.startTimer (fadeOutMs + 80);
}

void BankView::paint (juce::Graphics& g)
{
    const auto w = getWidth();

    g.setColour (juce::Colour (backgroundColour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

    if (headerRight != nullptr)
        headerRight->drawAt (g, (float) (w - headerRightWidth), 0.0f, 1.0f);
    if (headerLeft != nullptr)
        headerLeft->drawAt (g, 0.0f, 0.0f, 1.0f);

    // Wider than the two images: the strip of the right image runs on over
    // the gap, so the header reads as one piece at any width.
    const auto gap = juce::Rectangle<int> (headerLeftWidth, 0, w - headerLeftWidth - headerRightWidth, headerHeight);
    // A gap of 0 or less, which happens when the view is no wider than the two images, skips the
    // stretch. Otherwise the right image is scaled by gap width over headerRightWidth and moved to
    // x = headerLeftWidth.
    if (headerRight != nullptr && gap.getWidth() > 0)
        headerRight->draw (g, 1.0f, juce::AffineTransform::scale ((float) gap.getWidth() / (float) headerRightWidth, 1.0f).translated ((float) gap.getX(), 0.0f));

    // The shadow is the background colour at 0.6 lightness with radius 10, drawn 5 pixels below
    // the button's bounds, so it shows under the button's lower edge.
    const juce::DropShadow shadow (juce::Colour (backgroundColour).withMultipliedLightness (0.6f), 10, {});
    shadow.drawForRectangle (g, exportButton->getBounds().translated (0, 5));
}
} // namespace padkit::bank
