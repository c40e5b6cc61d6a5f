/*
 * Shows the saved bank collection as a two-column table of names and time meters, and turns the
 * user's drops, renames, reorders and deletes into dispatcher commands. The page keeps its own
 * copy of the entries, which the observer callbacks replace or patch. The nested table model reads
 * rows back through getText, getTimeSec and getNumEntries. Each question to the user goes through
 * an asynchronous dialog or menu whose callback holds a SafePointer, so a callback that fires
 * after the page is deleted does nothing. The table must be destroyed before the model and the
 * page, because its cells call back into the page.
 */
#include "padkit/browse/BankCollectionPage.h"

#include "padkit/PadkitLookAndFeel.h"
#include "padkit/bank/TimeColumnCustomComponent.h"
#include "padkit/browse/BrowseSvgImages.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/DragDescription.h"
#include "padkit/ui/EditableNameCell.h"

namespace padkit::browse
{
using padkit::dataset::DeviceLimits;
using TimeCell = padkit::bank::TimeColumnCustomComponent;
using NameCell = padkit::ui::EditableNameCell;

//==============================================================================
class BankCollectionPage::TableListBoxModel : public juce::TableListBoxModel
{
public:
    // Holds a reference only; the page owns this model and must outlive the table that calls it.
    explicit TableListBoxModel (BankCollectionPage& p)
        : page (p)
    {
    }

    // Reads the page's stored count, not the vector, so the row count follows only what
    // onCollectionLoaded last set.
    int getNumRows() override { return page.getNumEntries(); }

    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override
    {
        auto& table = page.getTable();
        const auto orange = table.findColour (juce::TreeView::selectedItemBackgroundColourId);

        // A selected row is drawn dimmer when keyboard focus is elsewhere, so the user can tell
        // which list keys will act on.
        if (selected)
            g.fillAll (table.hasKeyboardFocus (true) ? orange : orange.withBrightness (0.47f));
        else if (row % 2 == 1)
            g.fillAll (table.findColour (juce::TreeView::oddItemsColourId));

        // The gap an entry being dragged would go to.
        const auto gap = table.getInsertionIndex();
        g.setColour (orange);
        // The insertion mark is drawn on the row it falls before; a gap equal to the row count
        // means after the last row, so with 3 rows a gap of 3 draws along the bottom edge of row
        // 2.
        if (gap == row)
            g.drawHorizontalLine (0, 0.0f, (float) width);
        else if (gap == getNumRows() && row == gap - 1)
            g.drawHorizontalLine (height - 1, 0.0f, (float) width);
    }

    // Nothing is painted here: both columns are drawn by their cell components.
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}

    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override
    {
        auto& table = page.getTable();

        // Cells are reused by type: the component JUCE hands back is kept when it is of the right
        // kind, and otherwise deleted and replaced.
        if (columnId == nameColumn)
        {
            auto* cell = dynamic_cast<NameCell*> (existing);
            if (cell == nullptr)
            {
                delete existing;
                cell = new NameCell (table, [this] (int r, const juce::String& text)
                                     { page.onNameEdited (r, text); });
            }
            cell->setRow (row);
            cell->setFont (juce::Font (14.0f, selected ? juce::Font::bold : juce::Font::plain));
            // Leaves the text alone while the user is typing, so a refresh cannot wipe an edit in
            // progress.
            if (! cell->isBeingEdited())
                cell->setText (page.getText (nameColumn, row), juce::dontSendNotification);
            cell->setScrollAllowed (selected && table.hasKeyboardFocus (true));
            return cell;
        }

        if (columnId == timeColumn)
        {
            auto* cell = dynamic_cast<TimeCell*> (existing);
            if (cell == nullptr)
            {
                delete existing;
                cell = new TimeCell (&table);
            }
            cell->setRow (row);
            // setTime repaints only on a change, while the tooltip is rebuilt on every refresh so
            // a language switch reaches it.
            cell->setTime (page.getTimeSec (row));
            cell->updateTooltip();
            return cell;
        }

        // Any other column gets no component, and a leftover one is deleted.
        delete existing;
        return nullptr;
    }

    void deleteKeyPressed (int row) override { page.deleteWithConfirmation (row); }

    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override
    {
        // Returns an empty description, so a right-button press opens the context menu and does
        // not start a drag.
        if (juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isRightButtonDown())
            return {};

        // With no row selected, the description carries only the collection prefix and no entry.
        if (rows.isEmpty())
            return juce::String (padkit::ui::DragDescription::bankCollectionPrefix);

        return padkit::ui::DragDescription::makeBankCollection (rows[0], page.getText (nameColumn, rows[0]));
    }

private:
    BankCollectionPage& page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableListBoxModel)
};

//==============================================================================
BankCollectionPage::BankCollectionPage (IBrowseCommandDispatcher& dispatcherToUse)
    : dispatcher (dispatcherToUse)
    , tableModel (std::make_unique<TableListBoxModel> (*this))
    , table (std::make_unique<DraggableTableListBox> ("bankCollectionTable", tableModel.get()))
{
    // The header drawing is painted at the top of the page in paint(); it may be null.
    header = padkit::LookAndFeel::makeDrawable (SvgImages::collectionHeader);

    capacityLabel.setJustificationType (juce::Justification::centredLeft);
    capacityLabel.setColour (juce::Label::textColourId, juce::Colour (0xff999999));
    capacityLabel.setFont (juce::Font (12.0f));
    addAndMakeVisible (capacityLabel);

    auto& tableHeader = table->getHeader();
    // The name column starts at its 30-pixel minimum; autoSizeNameColumn stretches it to fill
    // whatever width the time column leaves.
    tableHeader.addColumn ({}, nameColumn, 30, 30, -1, juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable);
    tableHeader.addColumn ({}, timeColumn, timeColumnWidth, timeColumnWidth, -1, juce::TableHeaderComponent::visible);
    table->setOutlineThickness (1);
    // A zero header height hides the column titles, which are left empty.
    table->setHeaderHeight (0);
    table->setRowHeight (rowHeight);
    table->setMultipleSelectionEnabled (false);
    table->setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);

    // A reorder by drag goes straight to the dispatcher; the table content changes only when the
    // model pushes the new collection back.
    table->rowMovedCallback = [this] (int from, int to)
    { dispatcher.invokeInsertBankCmd (from, to); };
    table->bankDroppedCallback = [this] (int bankIndex, const juce::String& name)
    { onItemDropped (bankIndex, name); };
    table->keyPressedCallback = [this] (int row, const juce::KeyPress& key)
    {
        // Returning false lets the table handle keys other than F2 itself.
        if (key.getKeyCode() != juce::KeyPress::F2Key)
            return false;
        showNameEditor (row);
        return true;
    };
    table->rightClickCallback = [this] (int row)
    { onRightClick (row); };
    // Redrawn on focus change because the selection colour and the name cell's scroll setting
    // depend on keyboard focus.
    table->focusChangedCallback = [this]
    { refreshTable(); };

    addAndMakeVisible (*table);
}

BankCollectionPage::~BankCollectionPage()
{
    // The cells reach back into the page; they go with the table, first.
    table.reset();
}

//==============================================================================
bool BankCollectionPage::isEntry (int row) const noexcept
{
    // False before the first load, when no vector exists yet, and for any row outside it.
    return entries.has_value() && row >= 0 && row < (int) entries->size();
}

void BankCollectionPage::refreshTable()
{
    table->updateContent();
    table->repaint();
}

void BankCollectionPage::updateTableBackground()
{
    // An empty table is drawn transparent so the page behind it, with its drop hint, shows
    // through.
    table->setColour (juce::ListBox::backgroundColourId, table->getNumRows() > 0 ? findColour (juce::ListBox::backgroundColourId) : juce::Colours::transparentBlack);
    repaint();
}

void BankCollectionPage::onCollectionLoaded (const std::vector<BankInfoData>& newEntries)
{
    // Only a full load sets the row count; onCollectionChanged can patch an entry but cannot add
    // one.
    numEntries = (int) newEntries.size();
    entries = newEntries;
    table->updateContent();
    // This must come after updateContent, because it reads the table's row count.
    updateTableBackground();
    // Shows the count against the device's capacity, for example "12/" followed by
    // maxCollectionBanks.
    capacityLabel.setText (juce::String::formatted ("%d/%d", numEntries, DeviceLimits::maxCollectionBanks), juce::dontSendNotification);
    autoSizeNameColumn();
}

void BankCollectionPage::onCollectionChanged (int idx, const juce::String& name, double timeSec)
{
    // Indices the page does not hold, or any index before the first load, are ignored.
    if (! isEntry (idx))
        return;

    (*entries)[(size_t) idx] = { name, timeSec };
    refreshTable();
    updateTableBackground();
}

void BankCollectionPage::onCollectionNameChanged (int idx, const juce::String& name)
{
    if (! isEntry (idx))
        return;

    (*entries)[(size_t) idx].name = name;
    // Only the cell text changes, so the background and the meters are left as they were.
    table->updateContent();
}

void BankCollectionPage::onCollectionSelected (int idx) { table->selectRow (idx); }

// The column argument is unused; only names are served as text.
juce::String BankCollectionPage::getText (int, int row) const
{
    return isEntry (row) ? (*entries)[(size_t) row].name : juce::String();
}

double BankCollectionPage::getTimeSec (int row) const
{
    return isEntry (row) ? (*entries)[(size_t) row].timeSec : 0.0;
}

// Exact, case-sensitive match, returning the first hit; -1 when nothing matches or nothing is
// loaded.
int BankCollectionPage::indexOf (const juce::String& name) const
{
    if (entries.has_value())
        for (size_t i = 0; i < entries->size(); ++i)
            if ((*entries)[i].name == name)
                return (int) i;

    return -1;
}

void BankCollectionPage::updateTooltip() { table->updateContent(); }

//==============================================================================
juce::String BankCollectionPage::getSuggestedName (const juce::String& name) const
{
    // Room for "(nn)" keeps a numbered name within the name limit.
    constexpr int suffixRoom = 4;
    // An empty name is offered the translated default; any other name is cut short first, so the
    // suffix cannot push it over the limit.
    const auto base = name.isEmpty() ? TRANS ("Untitled BANK") : name.substring (0, DeviceLimits::maxNameLength - suffixRoom);

    if (indexOf (base) < 0)
        return base;

    // Counting starts at 2: if "Drums" and "Drums(2)" are taken, "Drums(3)" is returned.
    for (int n = 2;; ++n)
    {
        const auto candidate = base + juce::String::formatted ("(%d)", n);
        if (indexOf (candidate) < 0)
            return candidate;
    }
}

bool BankCollectionPage::saveAs (int bankIndex, const juce::String& newName)
{
    // Refusing here lets the dialog's callback learn that the name is taken, and no command is
    // sent.
    if (indexOf (newName) >= 0)
        return false;

    dispatcher.invokeAddBankCmd (bankIndex, newName);
    return true;
}

void BankCollectionPage::onItemDropped (int bankIndex, const juce::String& name)
{
    // Both dialogs call back asynchronously, so each callback checks that the page still exists.
    const auto safeThis = juce::Component::SafePointer<BankCollectionPage> (this);
    auto onSave = [safeThis, bankIndex] (const juce::String& newName)
    { return safeThis != nullptr && safeThis->saveAs (bankIndex, newName); };

    // The budget check is skipped when no time source has been set.
    if (bankTimeSec != nullptr && bankTimeSec (bankIndex) > DeviceLimits::maxBankTimeSec)
    {
        dispatcher.invokeAddBankCmd (bankIndex);
        return;
    }

    if (name.isEmpty())
    {
        // A nameless bank always goes through the save-as dialog, pre-filled with the default name
        // or a numbered form of it.
        padkit::ui::DialogHelper::showBankCollectionSaveAsDialog (getSuggestedName (name), onSave);
        return;
    }

    if (const auto existing = indexOf (name); existing >= 0)
    {
        // Overwrite sends the existing entry's index, so that entry is replaced; save-as goes
        // through saveAs with a free suggested name.
        padkit::ui::DialogHelper::showBankCollectionOverwriteOrSaveAs ([safeThis, bankIndex, existing]
                                                                       {
                                                                           if (safeThis != nullptr)
                                                                               safeThis->dispatcher.invokeAddBankCmd (bankIndex, existing); },
                                                                       getSuggestedName (name),
                                                                       onSave);
        return;
    }

    // A name not yet in the collection is appended under its own name.
    dispatcher.invokeAddBankCmd (bankIndex);
}

void BankCollectionPage::onNameEdited (int row, const juce::String& text)
{
    if (! isEntry (row))
        return;

    const auto other = indexOf (text);
    // An empty name, or one that another row already uses, is refused; re-entering the row's own
    // name passes.
    if (text.isEmpty() || (other >= 0 && other != row))
    {
        // Refused quietly: the row shows its entry's name again.
        if (auto* cell = dynamic_cast<NameCell*> (table->getCellComponent (nameColumn, row)))
            cell->setText (getText (nameColumn, row), juce::dontSendNotification);
        return;
    }

    // The stored entry is not changed here; the new name arrives through onCollectionNameChanged.
    dispatcher.invokeChangeBankNameCmd (row, text);
}

void BankCollectionPage::deleteWithConfirmation (int row)
{
    // Only negative rows are turned away here; the row is not checked against the entries.
    if (row < 0)
        return;

    // The row is captured when the dialog opens; the delete command goes out only after the user
    // confirms.
    padkit::ui::DialogHelper::showBankCollectionDeleteConfirmation (getText (nameColumn, row),
                                                                    [safeThis = juce::Component::SafePointer<BankCollectionPage> (this), row]
                                                                    {
                                                                        if (safeThis != nullptr)
                                                                            safeThis->dispatcher.invokeDeleteBankCmd (row);
                                                                    });
}

void BankCollectionPage::showNameEditor (int row)
{
    if (! isEntry (row))
        return;

    // Scrolled into view first, so the row's cell component exists for getCellComponent to return.
    table->scrollToEnsureRowIsOnscreen (row);
    if (auto* cell = dynamic_cast<NameCell*> (table->getCellComponent (nameColumn, row)))
        cell->showEditor();
}

void BankCollectionPage::onRightClick (int row)
{
    // A click below the last row (row -1) opens no menu.
    if (row < 0)
        return;

    const auto safeThis = juce::Component::SafePointer<BankCollectionPage> (this);
    juce::PopupMenu menu;
    menu.addItem (TRANS ("Delete"), [safeThis, row]
                  {
                      if (safeThis != nullptr)
                          safeThis->deleteWithConfirmation (row); });
    menu.addItem (TRANS ("Rename"), [safeThis, row]
                  {
                      if (safeThis != nullptr)
                          safeThis->showNameEditor (row); });
    // The menu is asynchronous, so its actions may run after the page has gone; each one checks
    // its SafePointer.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (table.get()).withMousePosition());
}

//==============================================================================
void BankCollectionPage::autoSizeNameColumn()
{
    // Fills what is left after the outline on both sides, the scrollbar and the time column: if
    // the scrollbar width is 8, a 384-wide table gives 384 - 2 - 8 - 80 = 294.
    const auto width = table->getWidth() - 2 * table->getOutlineThickness() - getLookAndFeel().getDefaultScrollbarWidth() - timeColumnWidth;
    // Kept at 30 pixels or more when the table is narrow.
    table->getHeader().setColumnWidth (nameColumn, juce::jmax (30, width));
}

void BankCollectionPage::resized()
{
    capacityLabel.setBounds (142, 0, juce::jmax (0, getWidth() - 142), 24);
    // The table starts 30 pixels down, under the header drawing and the capacity label.
    table->setBounds (0, 30, getWidth(), juce::jmax (0, getHeight() - 30));
    autoSizeNameColumn();
}

void BankCollectionPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // The hint is painted on the page, behind the table, so it shows only while the empty table is
    // transparent.
    if (! table->isOpaque() && table->getNumRows() == 0)
    {
        g.setColour (juce::Colour (0xff555555));
        g.setFont (juce::Font (14.0f));
        g.drawText (TRANS ("Drop BANK here"), table->getBounds(), juce::Justification::centred, true);
    }

    if (header != nullptr)
        header->drawAt (g, 0.0f, 5.0f, 1.0f);
}
} // namespace padkit::browse
