/*
 * Builds a slot row's name cell whose edits are passed, with their row index, to the view's
 * onNameEdited.
 */
#include "padkit/slot/EditableTextCustomComponent.h"

#include "padkit/slot/SlotView.h"

namespace padkit::slot
{
EditableTextCustomComponent::EditableTextCustomComponent (SlotView& view, juce::TableListBox& tableToUse)
    : EditableNameCell (tableToUse, [&view] (int rowIndex, const juce::String& text)
                        { view.onNameEdited (rowIndex, text); })
{
}
} // namespace padkit::slot
