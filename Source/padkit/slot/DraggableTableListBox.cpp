#include "padkit/slot/DraggableTableListBox.h"

#include "padkit/ui/DragDescription.h"

namespace padkit::slot
{
using padkit::ui::DragDescription;

DraggableTableListBox::DraggableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel)
    : ReorderableTableListBox (name, tableModel, DragDescription::slotPrefix)
{
}

bool DraggableTableListBox::isInterestedInOtherDrag (const juce::String& description) const
{
    return DragDescription::isSample (description);
}

void DraggableTableListBox::otherItemDropped (const SourceDetails& details, int targetRow)
{
    // The drag names no file: it is the one item selected in the tree it
    // came from, whose unique name is the full path.
    if (auto* tree = dynamic_cast<juce::TreeView*> (details.sourceComponent.get()))
        if (tree->getNumSelectedItems() == 1 && itemDroppedCallback)
            itemDroppedCallback (targetRow, tree->getSelectedItem (0)->getUniqueName());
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
} // namespace padkit::slot
