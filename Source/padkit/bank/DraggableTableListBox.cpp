#include "padkit/bank/DraggableTableListBox.h"

#include "padkit/ui/DragDescription.h"

namespace padkit::bank
{
using padkit::ui::DragDescription;

DraggableTableListBox::DraggableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel)
    : juce::TableListBox (name, tableModel)
{
}

DraggableTableListBox::~DraggableTableListBox()
{
    cancelPendingUpdate();
}

bool DraggableTableListBox::isOwnDrag (const SourceDetails& details) const
{
    auto* source = details.sourceComponent.get();
    return source != nullptr && (source == this || isParentOf (source));
}

bool DraggableTableListBox::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();

    if (description.startsWith (DragDescription::bankPrefix))
        return isOwnDrag (details);

    return description.startsWith (DragDescription::bankCollectionPrefix);
}

void DraggableTableListBox::trackDrag (juce::Point<int> position)
{
    const auto halfRow = getRowHeight() / 2;
    if (getLocalBounds().reduced (0, halfRow).contains (position))
        autoScrollArmed = true;

    insertionIndex = getInsertionIndexForPosition (position.x, position.y);
    dropRow = getRowContainingPosition (position.x, position.y);
    repaint();
}

void DraggableTableListBox::itemDragEnter (const SourceDetails& details)
{
    trackDrag (details.localPosition);
}

void DraggableTableListBox::itemDragMove (const SourceDetails& details)
{
    trackDrag (details.localPosition);

    if (autoScrollArmed)
        triggerAsyncUpdate();
}

void DraggableTableListBox::itemDragExit (const SourceDetails&)
{
    resetDropState();
}

void DraggableTableListBox::itemDropped (const SourceDetails& details)
{
    const auto description = details.description.toString();
    const auto target = getRowContainingPosition (details.localPosition.x, details.localPosition.y);

    if (target >= 0)
    {
        if (isOwnDrag (details))
        {
            if (const auto item = DragDescription::parse (description, DragDescription::bankPrefix))
                if (item->index != target && rowMovedCallback)
                    rowMovedCallback (item->index, target);
        }
        else if (const auto item = DragDescription::parse (description, DragDescription::bankCollectionPrefix))
        {
            if (itemDroppedCallback)
                itemDroppedCallback (item->index, item->name, target);
        }
    }

    resetDropState();
}

void DraggableTableListBox::resetDropState()
{
    dropRow = -1;
    insertionIndex = -1;
    autoScrollArmed = false;
    cancelPendingUpdate();
    repaint();
}

void DraggableTableListBox::handleAsyncUpdate()
{
    if (insertionIndex < 0)
        return;

    // Keep the rows on both sides of the gap in view, so a drag along the
    // edge walks the list a row at a time.
    if (insertionIndex > 0)
        scrollToEnsureRowIsOnscreen (insertionIndex - 1);
    if (insertionIndex < getNumRows())
        scrollToEnsureRowIsOnscreen (insertionIndex);
}

bool DraggableTableListBox::keyPressed (const juce::KeyPress& key)
{
    if (keyPressedCallback && keyPressedCallback (getLastRowSelected(), key))
        return true;

    return juce::TableListBox::keyPressed (key);
}

void DraggableTableListBox::mouseDown (const juce::MouseEvent& e)
{
    // A right press neither selects nor clears the selection; the release decides.
    if (e.mods.isRightButtonDown())
    {
        rightPressed = true;
        rightPressPosition = e.getEventRelativeTo (this).getMouseDownPosition();
        return;
    }

    rightPressed = false;
    juce::TableListBox::mouseDown (e);
}

void DraggableTableListBox::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        const auto wasPressed = std::exchange (rightPressed, false);
        const auto distance = e.getEventRelativeTo (this).getPosition().getDistanceFrom (rightPressPosition);

        if (wasPressed && distance <= maxRightClickDistance && rightClickCallback)
            rightClickCallback (getLastRowSelected());
        return;
    }

    juce::TableListBox::mouseUp (e);
}

void DraggableTableListBox::focusGained (FocusChangeType cause)
{
    juce::TableListBox::focusGained (cause);

    if (cause != focusChangedDirectly && focusChangedCallback)
        focusChangedCallback();
}

void DraggableTableListBox::focusLost (FocusChangeType cause)
{
    juce::TableListBox::focusLost (cause);

    if (cause != focusChangedDirectly && focusChangedCallback)
        focusChangedCallback();
}
} // namespace padkit::bank
