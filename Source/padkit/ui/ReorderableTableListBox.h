#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace padkit::ui
{
/** A table whose rows can be dragged onto each other, as the editor's lists
    use it: it recognises its own row drags by their description prefix,
    outlines the row under the pointer, scrolls while a drag moves along its
    edge, and hands keys, right-clicks and focus changes to its owner.

    What else a list takes from other views is decided by the subclass. It
    holds no rules: each gesture ends in one of the callbacks.
*/
class ReorderableTableListBox : public juce::TableListBox,
                                public juce::DragAndDropTarget,
                                private juce::AsyncUpdater
{
public:
    /** A right-button release this far or nearer from its press is a click. */
    static constexpr int maxRightClickDistance = 5;

    ~ReorderableTableListBox() override;

    /** (source row, target row): one of this table's rows dropped on another. */
    std::function<void (int, int)> rowMovedCallback;

    /** (last selected row, key): true when the owner used the key; other keys
        take the list's own handling (arrows, Delete). */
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

    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

protected:
    /** ownRowPrefix: the description prefix of this table's own row drags. */
    ReorderableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel, const char* ownRowPrefix);

    /** Whether a drag that is not one of this table's rows is wanted. */
    virtual bool isInterestedInOtherDrag (const juce::String& description) const = 0;

    /** Such a drag dropped on targetRow. */
    virtual void otherItemDropped (const SourceDetails& details, int targetRow) = 0;

    /** Follows a drag over the table; scroll lets a move along the edge
        walk the list. */
    void trackDrag (juce::Point<int> position, bool scroll);
    void resetDropState();

private:
    const char* const ownRowPrefix;
    int dropRow = -1;
    int insertionIndex = -1;
    bool autoScrollArmed = false;
    juce::Point<int> rightPressPosition;
    bool rightPressed = false;

    bool isOwnDrag (const SourceDetails&) const;
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReorderableTableListBox)
};
} // namespace padkit::ui
