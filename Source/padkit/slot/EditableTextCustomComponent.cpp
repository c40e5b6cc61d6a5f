#include "padkit/slot/EditableTextCustomComponent.h"

#include "padkit/slot/SlotView.h"

namespace padkit::slot
{
EditableTextCustomComponent::EditableTextCustomComponent (SlotView& viewToUse, juce::TableListBox& tableToUse)
    : view (viewToUse)
    , table (tableToUse)
{
    setEditable (false, false, false);
    setInterceptsMouseClicks (false, true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setJustificationType (juce::Justification::centredLeft);
    setColour (juce::TextEditor::highlightColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x33));
}

EditableTextCustomComponent::~EditableTextCustomComponent()
{
    if (rowComponent != nullptr)
        rowComponent->removeMouseListener (this);
}

void EditableTextCustomComponent::setScrollAllowed (bool allowed)
{
    if (allowed == scrollAllowed)
        return;

    scrollAllowed = allowed;

    if (scrollAllowed && ! isBeingEdited())
        startScroll();
    else
        stopScroll();
}

void EditableTextCustomComponent::textWasChanged()
{
    if (scrollAllowed)
        startScroll();
    else
        stopScroll();
}

void EditableTextCustomComponent::textWasEdited()
{
    textWasChanged();
    view.onNameEdited (row, getText());
}

void EditableTextCustomComponent::editorShown (juce::TextEditor* textEditor)
{
    MarqueeLabel::editorShown (textEditor);
    table.repaint();
}

void EditableTextCustomComponent::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    MarqueeLabel::editorAboutToBeHidden (textEditor);
    if (! scrollAllowed)
        stopScroll();
    table.repaint();
}

void EditableTextCustomComponent::parentHierarchyChanged()
{
    MarqueeLabel::parentHierarchyChanged();

    auto* parent = getParentComponent();
    if (parent == rowComponent.getComponent())
        return;

    if (rowComponent != nullptr)
        rowComponent->removeMouseListener (this);

    rowComponent = parent;

    // Not for the row's children: the other cells forward their own clicks.
    if (parent != nullptr)
        parent->addMouseListener (this, false);
}

bool EditableTextCustomComponent::isInside (const juce::MouseEvent& e) const
{
    if (rowComponent == nullptr)
        return false;

    return getBounds().contains (e.getEventRelativeTo (rowComponent).getPosition());
}

void EditableTextCustomComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! isInside (e))
        return;

    table.selectRowsBasedOnModifierKeys (row, e.mods, false);

    if (e.mods.isRightButtonDown())
        table.mouseDown (e.getEventRelativeTo (&table));
}

void EditableTextCustomComponent::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && ! isBeingEdited() && isInside (e))
        table.mouseUp (e.getEventRelativeTo (&table));
}

void EditableTextCustomComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isInside (e) && ! e.mods.isPopupMenu() && isEnabled())
        showEditor();
}
} // namespace padkit::slot
