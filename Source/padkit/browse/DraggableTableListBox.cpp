/*
 * Gives the bank collection table two kinds of drop: its own rows, which move to a gap, and banks
 * dragged from the bank list, which are saved into the collection. A drop is told apart by the
 * prefix of its drag description. A bank drag lights the whole outline instead of the base class's
 * gap handling. Every drop or exit puts the plain outline back.
 */
#include "padkit/browse/DraggableTableListBox.h"

#include "padkit/ui/DragDescription.h"

namespace padkit::browse
{
using padkit::ui::DragDescription;

DraggableTableListBox::DraggableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel)
    : ReorderableTableListBox (name, tableModel, DragDescription::bankCollectionPrefix)
{
    setOutline (juce::Colour (outlineColour));
}

bool DraggableTableListBox::isInterestedInOtherDrag (const juce::String& description) const
{
    // Bank drags are accepted on top of the drags the base table already takes.
    return description.startsWith (DragDescription::bankPrefix);
}

bool DraggableTableListBox::isBankDrag (const SourceDetails& details)
{
    return details.description.toString().startsWith (DragDescription::bankPrefix);
}

void DraggableTableListBox::setOutline (juce::Colour colour)
{
    setColour (juce::ListBox::outlineColourId, colour);
    repaint();
}

void DraggableTableListBox::itemDragEnter (const SourceDetails& details)
{
    // A bank lands on the collection as a whole, so the outline lights up instead of showing a
    // gap.
    if (isBankDrag (details))
        setOutline (findColour (juce::TreeView::selectedItemBackgroundColourId));
    else
        ReorderableTableListBox::itemDragEnter (details);
}

void DraggableTableListBox::itemDragMove (const SourceDetails& details)
{
    if (isBankDrag (details))
        setOutline (findColour (juce::TreeView::selectedItemBackgroundColourId));
    else
        ReorderableTableListBox::itemDragMove (details);
}

void DraggableTableListBox::itemDragExit (const SourceDetails& details)
{
    // The base clears its own drag state first, then the normal outline comes back.
    ReorderableTableListBox::itemDragExit (details);
    setOutline (juce::Colour (outlineColour));
}

void DraggableTableListBox::itemDropped (const SourceDetails& details)
{
    const auto description = details.description.toString();

    // Entries move to a gap, not onto a row; banks are saved wherever they land.
    if (isBankDrag (details))
    {
        // A description that does not parse, or a missing callback, drops the bank without any
        // effect.
        if (const auto bank = DragDescription::parse (description, DragDescription::bankPrefix))
            if (bankDroppedCallback)
                bankDroppedCallback (bank->index, bank->name);
    }
    else if (const auto entry = DragDescription::parse (description, DragDescription::bankCollectionPrefix))
    {
        const auto gap = getInsertionIndexForPosition (details.localPosition.x, details.localPosition.y);
        // A gap equal to the row's own index would leave it in place, so no move is reported.
        if (gap >= 0 && entry->index != gap && rowMovedCallback)
            rowMovedCallback (entry->index, gap);
    }

    // This reset runs on every drop, even when nothing was parsed.
    resetDropState();
    setOutline (juce::Colour (outlineColour));
}
} // namespace padkit::browse
