#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace padkit::slot
{
/** The slot list's table: it takes its own slot drags, samples dragged from
    the browser's trees and audio files dropped from the file manager,
    outlines the row under the pointer, and hands keys and right-clicks to its
    owner.

    It holds no rules: each gesture ends in one of the callbacks.
*/
class DraggableTableListBox : public juce::TableListBox,
                              public juce::DragAndDropTarget,
                              public juce::FileDragAndDropTarget,
                              private juce::AsyncUpdater
{
public:
    /** A right-button release this far or nearer from its press is a click. */
    static constexpr int maxRightClickDistance = 5;

    DraggableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel);
    ~DraggableTableListBox() override;

    /** (source row, target row): one of this table's rows dropped on another. */
    std::function<void (int, int)> rowMovedCallback;

    /** (target row, full path): a sample or an audio file dropped on a row. */
    std::function<void (int, const juce::String&)> itemDroppedCallback;

    /** (last selected row, key): true when the owner used the key. */
    std::function<bool (int, const juce::KeyPress&)> keyPressedCallback;

    /** (selected row): a right-button click on the table. */
    std::function<void (int)> rightClickCallback;

    /** Focus gained or lost by a click or the tab key. */
    std::function<void()> focusChangedCallback;

    int getDropRow() const noexcept { return dropRow; }
    int getInsertionIndex() const noexcept { return insertionIndex; }
    bool isAutoScrollArmed() const noexcept { return autoScrollArmed; }

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int x, int y) override;
    void fileDragMove (const juce::StringArray&, int x, int y) override;
    void fileDragExit (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

private:
    int dropRow = -1;
    int insertionIndex = -1;
    bool autoScrollArmed = false;
    juce::Point<int> rightPressPosition;
    bool rightPressed = false;

    bool isOwnDrag (const SourceDetails&) const;
    void trackDrag (juce::Point<int> position, bool scroll);
    void resetDropState();
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableTableListBox)
};
} // namespace padkit::slot
