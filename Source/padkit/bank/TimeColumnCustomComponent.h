#pragma once

#include "padkit/ui/ColumnCustomComponent.h"

namespace padkit::bank
{
/** A bank's total time against the device's budget per bank: a white bar
    that fills at the limit and turns red beyond it, with the remaining or
    exceeded seconds as its tooltip. */
class TimeColumnCustomComponent : public padkit::ui::ColumnCustomComponent
{
public:
    explicit TimeColumnCustomComponent (juce::TableListBox* table);

    /** Repaints only when the value changes. */
    void setTime (double seconds);
    double getTime() const noexcept { return timeSec; }

    /** Re-made from the time in the current language. */
    void updateTooltip();

    /** The bar's width inside a meter of the given width. */
    static int barWidth (double seconds, int meterWidth);
    static bool isOverBudget (double seconds);
    static juce::String tooltipFor (double seconds);

    void paintColumn (juce::Graphics&, int width, int height) override;

    static constexpr int meterWidth = 80;
    static constexpr int meterHeight = 10;
    static constexpr juce::uint32 outlineColour = 0xff333333;

private:
    double timeSec = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeColumnCustomComponent)
};
} // namespace padkit::bank
