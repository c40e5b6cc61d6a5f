#pragma once

#include "padkit/ui/MarqueeLabel.h"

#include <functional>

namespace padkit::ui
{
/** The name of one row of an editor table. Clicks pass through to the row,
    which selects it and starts drags; a double-click (or F2 through the view)
    opens the editor. It listens to the row it sits in, as the table's other
    cells do, and hands a right-click inside its bounds to the table's context
    menu. A long name scrolls only while allowed. */
class EditableNameCell : public MarqueeLabel
{
public:
    /** nameEdited(row, text) is called when the user commits an edit. */
    EditableNameCell (juce::TableListBox& table, std::function<void (int, const juce::String&)> nameEdited);
    ~EditableNameCell() override;

    void setRow (int newRow) noexcept { row = newRow; }
    int getRow() const noexcept { return row; }

    /** Scrolls a long name only while its row is selected and the table has
        the keyboard focus. */
    void setScrollAllowed (bool allowed);
    bool isScrollAllowed() const noexcept { return scrollAllowed; }

    /** Lets a single click open the editor while the name is empty (where
        the cell invites a click). */
    void setEditOnSingleClickWhenEmpty (bool shouldEdit) noexcept { editOnSingleClickWhenEmpty = shouldEdit; }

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
    juce::TableListBox& table;
    std::function<void (int, const juce::String&)> onNameEdited;
    juce::Component::SafePointer<juce::Component> rowComponent;
    int row = -1;
    bool scrollAllowed = false;
    bool editOnSingleClickWhenEmpty = false;

    bool isInside (const juce::MouseEvent&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableNameCell)
};
} // namespace padkit::ui
