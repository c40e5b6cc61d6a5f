#include "padkit/slot/DraggableTableListBox.h"

#include "padkit/service/DropPlanner.h"
#include "padkit/slot/FileDropRouter.h"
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
    // The drag names no file: they are the items selected in the tree it
    // came from, whose unique names are the full paths.
    if (auto* tree = dynamic_cast<juce::TreeView*> (details.sourceComponent.get()))
        deliver (targetRow, FileDropRouter::getSelectedPaths (*tree));
}

void DraggableTableListBox::deliver (int row, const juce::StringArray& paths)
{
    if (paths.isEmpty())
        return;

    if (filesDroppedCallback)
        filesDroppedCallback (row, paths);
    else if (itemDroppedCallback)
        itemDroppedCallback (row, paths[0]);
}

bool DraggableTableListBox::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Several files fill the slots from the drop row on; a drop with nothing
    // that could be audio is refused as a whole.
    return padkit::service::DropPlanner::mayHoldAudio (files);
}

void DraggableTableListBox::fileDragEnter (const juce::StringArray&, int x, int y) { trackDrag ({ x, y }, false); }
void DraggableTableListBox::fileDragMove (const juce::StringArray&, int x, int y) { trackDrag ({ x, y }, true); }
void DraggableTableListBox::fileDragExit (const juce::StringArray&) { resetDropState(); }

void DraggableTableListBox::filesDropped (const juce::StringArray& files, int x, int y)
{
    const auto target = getRowContainingPosition (x, y);

    if (target >= 0 && isInterestedInFileDrag (files))
        deliver (target, files);

    resetDropState();
}
} // namespace padkit::slot
