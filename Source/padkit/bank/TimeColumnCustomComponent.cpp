/*
 * Draws a bank's time meter and keeps its tooltip in step with the time. setTime stores the
 * seconds, refreshes the tooltip and repaints. Painting fills a bar in proportion to the device's
 * maximum bank time and turns it red past that maximum.
 */
#include "padkit/bank/TimeColumnCustomComponent.h"

#include "padkit/dataset/DeviceLimits.h"

namespace padkit::bank
{
using padkit::dataset::DeviceLimits;

TimeColumnCustomComponent::TimeColumnCustomComponent (juce::TableListBox* owner)
    : ColumnCustomComponent (owner)
{
    // Sets the tooltip at once from the initial time, so it exists before the first setTime.
    updateTooltip();
}

void TimeColumnCustomComponent::setTime (double seconds)
{
    // Exact comparison: an equal time skips the tooltip and repaint work.
    if (seconds == timeSec)
        return;

    timeSec = seconds;
    updateTooltip();
    getContent().repaint();
}

bool TimeColumnCustomComponent::isOverBudget (double seconds)
{
    // Strictly greater: a bank exactly at the maximum is not over budget.
    return seconds > DeviceLimits::maxBankTimeSec;
}

int TimeColumnCustomComponent::barWidth (double seconds, int width)
{
    // Two pixels are kept for the 1-pixel outline on each side, and the ratio is clamped to 0..1.
    // For a width of 100 and half the maximum time, the bar is 98 × 0.5 = 49 pixels, and any time
    // over the maximum fills all 98.
    return (int) ((double) (width - 2) * juce::jlimit (0.0, 1.0, seconds / DeviceLimits::maxBankTimeSec));
}

juce::String TimeColumnCustomComponent::tooltipFor (double seconds)
{
    // Over budget the tooltip shows the excess, otherwise the time left, both with three decimals.
    if (isOverBudget (seconds))
        return TRANS ("Exceeded: {sec} seconds").replace ("{sec}", juce::String::formatted ("%.3f", seconds - DeviceLimits::maxBankTimeSec));

    return TRANS ("Remaining: {sec} seconds").replace ("{sec}", juce::String::formatted ("%.3f", DeviceLimits::maxBankTimeSec - seconds));
}

void TimeColumnCustomComponent::updateTooltip()
{
    setTooltip (tooltipFor (timeSec));
}

void TimeColumnCustomComponent::paintColumn (juce::Graphics& g, int width, int height)
{
    // The meter has a fixed size, centred in the cell whatever the column width.
    const auto area = juce::Rectangle<int> (meterWidth, meterHeight).withCentre ({ width / 2, height / 2 });

    g.setColour (juce::Colour (outlineColour));
    g.drawRect (area);

    g.setColour (juce::Colours::black);
    g.fillRect (area.reduced (1));

    g.setColour (isOverBudget (timeSec) ? juce::Colours::red : juce::Colours::white);
    g.fillRect (area.getX() + 1, area.getY() + 1, barWidth (timeSec, area.getWidth()), area.getHeight() - 2);
}
} // namespace padkit::bank
