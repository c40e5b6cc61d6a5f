/*
 * Connects the bank table to drag and drop. Its own rows reorder through the base class, and drags
 * from the collection are parsed and passed to the callback.
 */
#include "padkit/bank/DraggableTableListBox.h"

#include "padkit/ui/DragDescription.h"

namespace padkit::bank
{
using padkit::ui::DragDescription;

// Own-row drags carry the bank prefix, so the base class can tell them from foreign ones.
DraggableTableListBox::DraggableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel)
    : ReorderableTableListBox (name, tableModel, DragDescription::bankPrefix)
{
}

bool DraggableTableListBox::isInterestedInOtherDrag (const juce::String& description) const
{
    return description.startsWith (DragDescription::bankCollectionPrefix);
}

void DraggableTableListBox::otherItemDropped (const SourceDetails& details, int targetRow)
{
    // A description that fails to parse, or an unset callback, drops the item without effect.
    if (const auto item = DragDescription::parse (details.description.toString(), DragDescription::bankCollectionPrefix))
        if (itemDroppedCallback)
            itemDroppedCallback (item->index, item->name, targetRow);
}
} // namespace padkit::bank
