/*
 * Implements the name cell of a table row. The label takes no clicks itself and instead listens to
 * the row component it sits in. It filters the row's mouse events by its own bounds to select
 * rows, to pass right-clicks to the table's menu and to open the editor. parentHierarchyChanged
 * keeps that listener on the current parent, and the destructor removes it. Scrolling follows
 * scrollAllowed and whether an edit is open. Committed edits go to onNameEdited with the row set
 * through setRow.
 */
#include "padkit/ui/EditableNameCell.h"

namespace padkit::ui
{
EditableNameCell::EditableNameCell (juce::TableListBox& tableToUse, std::function<void (int, const juce::String&)> nameEdited)
    : table (tableToUse)
    , onNameEdited (std::move (nameEdited))
{
    // Clicks never open the editor on their own; the mouse handlers below call showEditor when
    // their conditions hold.
    setEditable (false, false, false);
    // The label ignores clicks so they reach the row, which selects and drags; its children, such
    // as the text editor while open, still get them.
    setInterceptsMouseClicks (false, true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setJustificationType (juce::Justification::centredLeft);
    setColour (juce::TextEditor::highlightColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x33));
}

EditableNameCell::~EditableNameCell()
{
    // The SafePointer is null if the row was already deleted, so nothing is left to detach from.
    if (rowComponent != nullptr)
        rowComponent->removeMouseListener (this);
}

void EditableNameCell::setScrollAllowed (bool allowed)
{
    // Repeated calls with the same value do nothing.
    if (allowed == scrollAllowed)
        return;

    scrollAllowed = allowed;

    // While the editor is open scrolling stays off, even when allowed.
    if (scrollAllowed && ! isBeingEdited())
        startScroll();
    else
        stopScroll();
}

void EditableNameCell::textWasChanged()
{
    if (scrollAllowed)
        startScroll();
    else
        stopScroll();
}

void EditableNameCell::textWasEdited()
{
    textWasChanged();
    // row is -1 until setRow is called.
    if (onNameEdited != nullptr)
        onNameEdited (row, getText());
}

void EditableNameCell::editorShown (juce::TextEditor* textEditor)
{
    MarqueeLabel::editorShown (textEditor);

    // The editor writes where the label drew: centred in the row, from the
    // label's left border, so the name does not jump up when editing starts.
    const auto labelBorder = getLookAndFeel().getLabelBorderSize (*this);
    textEditor->setBorder ({});
    textEditor->setIndents (labelBorder.getLeft(), 0);
    textEditor->setJustification (getJustificationType());

    table.repaint();
}

void EditableNameCell::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    MarqueeLabel::editorAboutToBeHidden (textEditor);
    if (! scrollAllowed)
        stopScroll();
    table.repaint();
}

void EditableNameCell::parentHierarchyChanged()
{
    MarqueeLabel::parentHierarchyChanged();

    auto* parent = getParentComponent();
    // The same parent already has this listener; registering it again is skipped.
    if (parent == rowComponent.getComponent())
        return;

    if (rowComponent != nullptr)
        rowComponent->removeMouseListener (this);

    rowComponent = parent;

    // Not for the row's children: the other cells forward their own clicks.
    if (parent != nullptr)
        parent->addMouseListener (this, false);
}

bool EditableNameCell::isInside (const juce::MouseEvent& e) const
{
    if (rowComponent == nullptr)
        return false;

    // The event arrives from the row, so it is converted to row coordinates and compared with the
    // cell's bounds, which are in its parent's. For example, a cell spanning x 100 to 300 takes a
    // click at row x 150.
    return getBounds().contains (e.getEventRelativeTo (rowComponent).getPosition());
}

void EditableNameCell::mouseDown (const juce::MouseEvent& e)
{
    if (! isInside (e))
        return;

    // Selection goes through the table so that Shift and Ctrl extend it as a click on any other
    // cell would.
    table.selectRowsBasedOnModifierKeys (row, e.mods, false);

    // The table's own mouseDown then opens its context menu for the right-click.
    if (e.mods.isRightButtonDown())
        table.mouseDown (e.getEventRelativeTo (&table));
}

void EditableNameCell::mouseUp (const juce::MouseEvent& e)
{
    // Not while editing, so that a right-click in the open editor stays with the editor.
    if (e.mods.isRightButtonDown() && ! isBeingEdited() && isInside (e))
        table.mouseUp (e.getEventRelativeTo (&table));

    // An empty name shows an invitation to click, so one click opens the
    // editor; a drag or a double-click keeps its own meaning.
    if (editOnSingleClickWhenEmpty && getText().isEmpty() && e.mods.isLeftButtonDown() && ! e.mods.isPopupMenu()
        && e.getNumberOfClicks() == 1 && ! e.mouseWasDraggedSinceMouseDown() && isEnabled() && ! isBeingEdited() && isInside (e))
        showEditor();
}

void EditableNameCell::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click opens the editor whatever the name, unless it came from the popup-menu button
    // or the cell is disabled.
    if (isInside (e) && ! e.mods.isPopupMenu() && isEnabled())
        showEditor();
}
} // namespace padkit::ui
