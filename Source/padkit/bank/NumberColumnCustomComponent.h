#pragma once

#include "padkit/ui/ColumnCustomComponent.h"

namespace padkit::bank
{
/** The bank number, 1 to 15, between the column rules; red while the bank
    is longer than the device plays. */
class NumberColumnCustomComponent : public padkit::ui::ColumnCustomComponent
{
public:
    explicit NumberColumnCustomComponent (juce::TableListBox* table);

    void setRow (int newRow) override;
    void setOverLimit (bool isOver);
    bool isOverLimit() const noexcept { return overLimit; }
    void paintColumn (juce::Graphics&, int width, int height) override;

    static constexpr juce::uint32 ruleColour = 0xff232323;

private:
    bool overLimit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberColumnCustomComponent)
};
} // namespace padkit::bank
