/*
 * Declares the slot list's letter cell, with the letter colour and bold 14-point font its paint
 * code uses.
 */
#pragma once

#include "padkit/ui/ColumnCustomComponent.h"

namespace padkit::slot
{
/** The slot letter, "A" to "D", on a black plate. */
class NumberColumnCustomComponent : public padkit::ui::ColumnCustomComponent
{
public:
    explicit NumberColumnCustomComponent (juce::TableListBox* table);

    // Repaints only when the bound row actually changes.
    void setRow (int newRow) override;
    void paintColumn (juce::Graphics&, int width, int height) override;

    static juce::String letterFor (int row);

    static constexpr juce::uint32 letterColour = 0xffa5a5a5;

private:
    juce::Font font{ 14.0f, juce::Font::bold };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberColumnCustomComponent)
};
} // namespace padkit::slot
