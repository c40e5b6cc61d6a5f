/*
 * Draws a bank's name cell, shows a translated hint in place of an empty, unedited name, and sends
 * finished edits to the view.
 */
#include "padkit/bank/EditableTextCustomComponent.h"

#include "padkit/bank/BankView.h"

namespace padkit::bank
{
// The lambda keeps a reference to the view, which must outlive this cell.
EditableTextCustomComponent::EditableTextCustomComponent (BankView& view, juce::TableListBox& tableToUse)
    : EditableNameCell (tableToUse, [&view] (int rowIndex, const juce::String& text)
                        { view.onNameEdited (rowIndex, text); })
{
    // An unnamed bank opens the editor on one click, so the hint doubles as the way in.
    setEditOnSingleClickWhenEmpty (true);
}

void EditableTextCustomComponent::paint (juce::Graphics& g)
{
    if (getText().isEmpty() && ! isBeingEdited())
    {
        g.setColour (juce::Colour (placeholderColour));
        g.setFont (getFont().withStyle (juce::Font::plain));
        // The hint is inset 10 pixels on each side; jmax keeps the width at 0 for cells narrower
        // than 20 pixels, so a 15-pixel cell gets width 0.
        g.drawText (TRANS ("Click to enter name"), 10, 0, juce::jmax (0, getWidth() - 20), getHeight(), juce::Justification::centredLeft, true);
        return;
    }

    EditableNameCell::paint (g);
}
} // namespace padkit::bank
