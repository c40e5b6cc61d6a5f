/*
 * Draws the current row's slot letter over a rounded black plate and repaints only when the row
 * changes.
 */
#include "padkit/slot/NumberColumnCustomComponent.h"

namespace padkit::slot
{
NumberColumnCustomComponent::NumberColumnCustomComponent (juce::TableListBox* owner)
    : ColumnCustomComponent (owner)
{
}

juce::String NumberColumnCustomComponent::letterFor (int row)
{
    // Row 0 gives "A" and row 3 gives "D"; a negative row gives an empty string.
    return row < 0 ? juce::String() : juce::String::charToString ((juce::juce_wchar) ('A' + row));
}

void NumberColumnCustomComponent::setRow (int newRow)
{
    if (newRow == getRow())
        return;

    ColumnCustomComponent::setRow (newRow);
    getContent().repaint();
}

void NumberColumnCustomComponent::paintColumn (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colours::black);
    // jmax keeps the plate from getting a negative size in a cell under 10 by 14 pixels.
    g.fillRoundedRectangle (9.0f, 7.0f, (float) (juce::jmax (width, 10) - 10), (float) (juce::jmax (height, 14) - 14), 2.0f);

    g.setColour (juce::Colour (letterColour));
    g.setFont (font);
    g.drawText (letterFor (getRow()), 4, 0, width, height, juce::Justification::centred, false);
}
} // namespace padkit::slot
