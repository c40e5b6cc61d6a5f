/*
 * Paints a bank row's number between the column rules, and repaints only when the row or the
 * over-limit flag actually changes.
 */
#include "padkit/bank/NumberColumnCustomComponent.h"

namespace padkit::bank
{
NumberColumnCustomComponent::NumberColumnCustomComponent (juce::TableListBox* owner)
    : ColumnCustomComponent (owner)
{
}

void NumberColumnCustomComponent::setRow (int newRow)
{
    // An unchanged row returns early and causes no repaint.
    if (newRow == getRow())
        return;

    ColumnCustomComponent::setRow (newRow);
    getContent().repaint();
}

void NumberColumnCustomComponent::setOverLimit (bool isOver)
{
    if (isOver == overLimit)
        return;

    overLimit = isOver;
    getContent().repaint();
}

void NumberColumnCustomComponent::paintColumn (juce::Graphics& g, int width, int height)
{
    // One pixel beyond the top and bottom, so only the column rules show.
    g.setColour (juce::Colour (ruleColour));
    g.drawRect (0, -1, width, height + 2);

    // A cell without a row, such as -1, draws only the rules.
    if (getRow() < 0)
        return;

    // Over the limit, the number turns red and bold.
    g.setColour (overLimit ? juce::Colours::red : findColour (juce::ListBox::textColourId));
    g.setFont (juce::Font (14.0f, overLimit ? juce::Font::bold : juce::Font::plain));
    // Rows count from 0 and numbers from 1: row 0 shows 1, row 14 shows 15.
    g.drawText (juce::String (getRow() + 1), 0, 0, width, height, juce::Justification::centred, false);
}
} // namespace padkit::bank
