#include "padkit/slot/DraggableTableListBox.h"

#include "padkit/ui/DragDescription.h"

namespace padkit::slot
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

    if (description.startsWith (DragDescription::slotPrefix))
        return isOwnDrag (details);

    return DragDescription::isSample (description);
}

void DraggableTableListBox::trackDrag (juce::Point<int> position, bool scroll)
{
    const auto halfRow = getRowHeight() / 2;
    if (getLocalBounds().reduced (0, halfRow).contains (position))
        autoScrollArmed = true;

    insertionIndex = getInsertionIndexForPosition (position.x, position.y);
    dropRow = getRowContainingPosition (position.x, position.y);
    repaint();

    if (scroll && autoScrollArmed)
        triggerAsyncUpdate();
}

void DraggableTableListBox::itemDragEnter (const SourceDetails& details) { trackDrag (details.localPosition, false); }
void DraggableTableListBox::itemDragMove (const SourceDetails& details) { trackDrag (details.localPosition, true); }
void DraggableTableListBox::itemDragExit (const SourceDetails&) { resetDropState(); }

void DraggableTableListBox::itemDropped (const SourceDetails& details)
{
    const auto description = details.description.toString();
    const auto target = getRowContainingPosition (details.localPosition.x, details.localPosition.y);

    if (target >= 0)
    {
        if (isOwnDrag (details))
        {
            if (const auto item = DragDescription::parse (description, DragDescription::slotPrefix))
                if (item->index != target && rowMovedCallback)
                    rowMovedCallback (item->index, target);
        }
        else if (DragDescription::isSample (description))
        {
            // The drag names no file: it is the one item selected in the tree
            // it came from, whose unique name is the full path.
            if (auto* tree = dynamic_cast<juce::TreeView*> (details.sourceComponent.get()))
                if (tree->getNumSelectedItems() == 1 && itemDroppedCallback)
                    itemDroppedCallback (target, tree->getSelectedItem (0)->getUniqueName());
        }
    }

    resetDropState();
}

bool DraggableTableListBox::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Only the first file is ever assigned, so only it decides.
    return ! files.isEmpty() && DragDescription::isAudioFileName (juce::File (files[0]).getFileName());
}

void DraggableTableListBox::fileDragEnter (const juce::StringArray&, int x, int y) { trackDrag ({ x, y }, false); }
void DraggableTableListBox::fileDragMove (const juce::StringArray&, int x, int y) { trackDrag ({ x, y }, true); }
void DraggableTableListBox::fileDragExit (const juce::StringArray&) { resetDropState(); }

void DraggableTableListBox::filesDropped (const juce::StringArray& files, int x, int y)
{
    const auto target = getRowContainingPosition (x, y);

    if (target >= 0 && isInterestedInFileDrag (files) && itemDroppedCallback)
        itemDroppedCallback (target, files[0]);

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
} // namespace padkit::slot
