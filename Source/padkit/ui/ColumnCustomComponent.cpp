/*
 * Makes a table cell that draws custom content but still lets clicks select its row. The Content
 * child fills the cell, paints through the owner's paintColumn and forwards its own mouse events
 * to the row. The outer component takes no clicks itself. It registers as a mouse listener on its
 * parent row, re-registering whenever the parent changes. On a click inside its own bounds it
 * selects the row in the table and passes right-clicks on to the table.
 */
#include "padkit/ui/ColumnCustomComponent.h"

namespace padkit::ui
{
ColumnCustomComponent::Content::Content (ColumnCustomComponent& o)
    : owner (o)
{
}

void ColumnCustomComponent::Content::paint (juce::Graphics& g)
{
    owner.paintColumn (g, getWidth(), getHeight());
}

void ColumnCustomComponent::Content::mouseDown (const juce::MouseEvent& e)
{
    // Coordinates are converted so the row sees the event as if it had been clicked directly.
    if (auto* rowComp = owner.getParentComponent())
        rowComp->mouseDown (e.getEventRelativeTo (rowComp));
}

// A drag that starts on a cell drags its row, as it would from the row itself.
void ColumnCustomComponent::Content::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* rowComp = owner.getParentComponent())
        rowComp->mouseDrag (e.getEventRelativeTo (rowComp));
}

void ColumnCustomComponent::Content::mouseUp (const juce::MouseEvent& e)
{
    if (auto* rowComp = owner.getParentComponent())
        rowComp->mouseUp (e.getEventRelativeTo (rowComp));
}

//==============================================================================
ColumnCustomComponent::ColumnCustomComponent (juce::TableListBox* tableToUse)
    : table (tableToUse)
    , content (std::make_unique<Content> (*this))
{
    addAndMakeVisible (*content);
    // Clicks fall through to Content; this component hears them only as the row's listener.
    setInterceptsMouseClicks (false, true);
}

ColumnCustomComponent::~ColumnCustomComponent()
{
    if (rowComponent != nullptr)
        rowComponent->removeMouseListener (this);
}

void ColumnCustomComponent::setRow (int newRow)
{
    row = newRow;
}

void ColumnCustomComponent::paintColumn (juce::Graphics&, int, int) {}

void ColumnCustomComponent::setTooltip (const juce::String& text)
{
    content->setTooltip (text);
}

void ColumnCustomComponent::resized()
{
    content->setBounds (getLocalBounds());
}

void ColumnCustomComponent::parentHierarchyChanged()
{
    auto* parent = getParentComponent();
    // With the parent unchanged, returning here keeps the listener from being added twice.
    if (parent == rowComponent.getComponent())
        return;

    if (rowComponent != nullptr)
        rowComponent->removeMouseListener (this);

    rowComponent = parent;

    if (parent != nullptr)
        parent->addMouseListener (this, true);
}

bool ColumnCustomComponent::isInsideCell (const juce::MouseEvent& e) const
{
    if (rowComponent == nullptr)
        return false;

    // getBounds() is in the row's coordinates because the row is the parent: a cell spanning x 100
    // to 200 counts a row click at x 150 as its own.
    return getBounds().contains (e.getEventRelativeTo (rowComponent).getPosition());
}

void ColumnCustomComponent::mouseDown (const juce::MouseEvent& e)
{
    if (table == nullptr || ! isInsideCell (e))
        return;

    table->selectRowsBasedOnModifierKeys (row, e.mods, false);

    if (e.mods.isRightButtonDown())
        table->mouseDown (e.getEventRelativeTo (table));
}

void ColumnCustomComponent::mouseUp (const juce::MouseEvent& e)
{
    if (table != nullptr && e.mods.isRightButtonDown() && isInsideCell (e))
        table->mouseUp (e.getEventRelativeTo (table));
}
} // namespace padkit::ui
