#pragma once

#include "padkit/ui/ReorderableTableListBox.h"

namespace padkit::slot
{
/** The slot list's table: it takes its own slot drags, to swap, samples
    dragged from the browser's trees and audio files dropped from the file
    manager. */
class DraggableTableListBox : public padkit::ui::ReorderableTableListBox,
                              public juce::FileDragAndDropTarget
{
public:
    DraggableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel);

    /** (target row, full path): a sample or an audio file dropped on a row. */
    std::function<void (int, const juce::String&)> itemDroppedCallback;

    /** (target row, full paths): several samples, audio files or folders
        dropped at once; without it only the first path is passed on. */
    std::function<void (int, const juce::StringArray&)> filesDroppedCallback;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int x, int y) override;
    void fileDragMove (const juce::StringArray&, int x, int y) override;
    void fileDragExit (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

protected:
    bool isInterestedInOtherDrag (const juce::String& description) const override;
    void otherItemDropped (const SourceDetails& details, int targetRow) override;

private:
    void deliver (int row, const juce::StringArray& paths);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableTableListBox)
};
} // namespace padkit::slot
