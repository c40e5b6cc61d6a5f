/*
 * Turns a TableListBox into a drag target that tells its own row drags apart from others by a
 * description prefix. Own drags count only when started from this table or one of its children;
 * any other drag is offered to the subclass. While a drag is over the table, trackDrag records the
 * row under the pointer and the insertion gap. Once armed, it posts an async update that scrolls
 * the gap into view. Exit and drop clear that state. Keys, right-clicks and focus changes leave
 * through the std::function callbacks, each of which may be empty.
 */
#include "padkit/ui/ReorderableTableListBox.h"

#include "padkit/ui/DragDescription.h"

namespace padkit::ui
{
ReorderableTableListBox::ReorderableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel, const char* prefix)
    : juce::TableListBox (name, tableModel)
    , ownRowPrefix (prefix)
{
}

ReorderableTableListBox::~ReorderableTableListBox()
{
    // Dropping a pending scroll here keeps handleAsyncUpdate from running while the table is being
    // torn down.
    cancelPendingUpdate();
}

bool ReorderableTableListBox::isOwnDrag (const SourceDetails& details) const
{
    auto* source = details.sourceComponent.get();
    // Drags started from a row component inside the table count as the table's own.
    return source != nullptr && (source == this || isParentOf (source));
}

bool ReorderableTableListBox::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();

    // A drag with the own prefix from another table is refused and never reaches the subclass.
    if (description.startsWith (ownRowPrefix))
        return isOwnDrag (details);

    return isInterestedInOtherDrag (description);
}

void ReorderableTableListBox::trackDrag (juce::Point<int> position, bool scroll)
{
    const auto halfRow = getRowHeight() / 2;
    // Scrolling is armed only once the pointer has been inside the inner band, the bounds less
    // half a row top and bottom (11 px for 22 px rows). This keeps a drag entering across the edge
    // from scrolling at once. The flag stays set until resetDropState.
    if (getLocalBounds().reduced (0, halfRow).contains (position))
        autoScrollArmed = true;

    insertionIndex = getInsertionIndexForPosition (position.x, position.y);
    dropRow = getRowContainingPosition (position.x, position.y);
    repaint();

    if (scroll && autoScrollArmed)
        triggerAsyncUpdate();
}

void ReorderableTableListBox::itemDragEnter (const SourceDetails& details) { trackDrag (details.localPosition, false); }
void ReorderableTableListBox::itemDragMove (const SourceDetails& details) { trackDrag (details.localPosition, true); }
void ReorderableTableListBox::itemDragExit (const SourceDetails&) { resetDropState(); }

void ReorderableTableListBox::itemDropped (const SourceDetails& details)
{
    // A drop on no row (-1) calls nothing but still clears the drop state.
    const auto target = getRowContainingPosition (details.localPosition.x, details.localPosition.y);

    if (target >= 0)
    {
        if (isOwnDrag (details))
        {
            // A failed parse or a drop onto the row's own position calls nothing.
            if (const auto item = DragDescription::parse (details.description.toString(), ownRowPrefix))
                if (item->index != target && rowMovedCallback)
                    rowMovedCallback (item->index, target);
        }
        else if (isInterestedInOtherDrag (details.description.toString()))
        {
            otherItemDropped (details, target);
        }
    }

    resetDropState();
}

void ReorderableTableListBox::resetDropState()
{
    dropRow = -1;
    insertionIndex = -1;
    autoScrollArmed = false;
    cancelPendingUpdate();
    repaint();
}

void ReorderableTableListBox::handleAsyncUpdate()
{
    if (insertionIndex < 0)
        return;

    // Keep the rows on both sides of the gap in view, so a drag along the
    // edge walks the list a row at a time.
    if (insertionIndex > 0)
        scrollToEnsureRowIsOnscreen (insertionIndex - 1);
    // With 10 rows and the gap after the last one (index 10), only row 9 is scrolled to.
    if (insertionIndex < getNumRows())
        scrollToEnsureRowIsOnscreen (insertionIndex);
}

bool ReorderableTableListBox::keyPressed (const juce::KeyPress& key)
{
    // The owner sees the key first; the row is -1 when nothing is selected.
    if (keyPressedCallback && keyPressedCallback (getLastRowSelected(), key))
        return true;

    return juce::TableListBox::keyPressed (key);
}

void ReorderableTableListBox::mouseDown (const juce::MouseEvent& e)
{
    // A right press neither selects nor clears the selection; the release decides.
    if (e.mods.isRightButtonDown())
    {
        rightPressed = true;
        // Stored in this table's coordinates so the release can be measured against it.
        rightPressPosition = e.getEventRelativeTo (this).getMouseDownPosition();
        return;
    }

    rightPressed = false;
    juce::TableListBox::mouseDown (e);
}

void ReorderableTableListBox::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // Clearing the flag means one press yields at most one click. Press at (10,10) and release
        // at (13,14) is 5 px, a click; release at (14,14) is about 5.7 px, not a click.
        const auto wasPressed = std::exchange (rightPressed, false);
        const auto distance = e.getEventRelativeTo (this).getPosition().getDistanceFrom (rightPressPosition);

        if (wasPressed && distance <= maxRightClickDistance && rightClickCallback)
            rightClickCallback (getLastRowSelected());
        return;
    }

    juce::TableListBox::mouseUp (e);
}

void ReorderableTableListBox::focusGained (FocusChangeType cause)
{
    juce::TableListBox::focusGained (cause);

    // Focus moved by code (focusChangedDirectly) does not call back; clicks and the tab key do.
    if (cause != focusChangedDirectly && focusChangedCallback)
        focusChangedCallback();
}

void ReorderableTableListBox::focusLost (FocusChangeType cause)
{
    juce::TableListBox::focusLost (cause);

    if (cause != focusChangedDirectly && focusChangedCallback)
        focusChangedCallback();
}
} // namespace padkit::ui
