#pragma once

#include "padkit/ui/MarqueeLabel.h"

namespace padkit::slot
{
class SlotView;

/** The name of one slot row. Clicks pass through to the row, which selects it
    and starts drags; a double-click (or F2 through the view) opens the editor.
    It listens to the row it sits in, as the table's other cells do, and hands
    a right-click inside its bounds to the table's context menu. */
class EditableTextCustomComponent : public padkit::ui::MarqueeLabel
{
public:
    EditableTextCustomComponent (SlotView& view, juce::TableListBox& table);
    ~EditableTextCustomComponent() override;

    void setRow (int newRow) noexcept { row = newRow; }
    int getRow() const noexcept { return row; }

    /** Scrolls a long name only while its row is selected and the table has
        the keyboard focus. */
    void setScrollAllowed (bool allowed);
    bool isScrollAllowed() const noexcept { return scrollAllowed; }

    void parentHierarchyChanged() override;

    // As mouse listener of the row.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

protected:
    void textWasChanged() override;
    void textWasEdited() override;
    void editorShown (juce::TextEditor*) override;
    void editorAboutToBeHidden (juce::TextEditor*) override;

private:
    SlotView& view;
    juce::TableListBox& table;
    juce::Component::SafePointer<juce::Component> rowComponent;
    int row = -1;
    bool scrollAllowed = false;

    bool isInside (const juce::MouseEvent&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableTextCustomComponent)
};
} // namespace padkit::slot
