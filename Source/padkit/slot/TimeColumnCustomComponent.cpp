/*
 * Draws a slot's playback time as centred text in its table cell, and shows neither text nor
 * tooltip while the cell is disabled.
 */
#include "padkit/slot/TimeColumnCustomComponent.h"

namespace padkit::slot
{
TimeColumnCustomComponent::TimeColumnCustomComponent (juce::TableListBox* owner)
    : ColumnCustomComponent (owner)
{
    updateTooltip();
}

juce::String TimeColumnCustomComponent::format (double seconds)
{
    // Rounded to the shown millisecond first, so that 59.9996 s carries into
    // the minutes ("1:00.000") instead of showing "0:60.000".
    const auto totalMs = std::llround (std::abs (seconds) * 1000.0);
    // E.g. 61.5 s gives 61500 ms and "1:01.500"; the minus sign appears only when the rounded
    // value is non-zero, so -0.0004 s shows "0:00.000".
    return juce::String::formatted ("%s%lld:%02lld.%03lld", seconds < 0.0 && totalMs > 0 ? "-" : "", totalMs / 60000, (totalMs / 1000) % 60, totalMs % 1000);
}

void TimeColumnCustomComponent::setTime (double seconds)
{
    // Exact comparison: any new value repaints, an unchanged one does not.
    if (seconds == timeSec)
        return;

    timeSec = seconds;
    getContent().repaint();
}

void TimeColumnCustomComponent::updateTooltip()
{
    setTooltip (isEnabled() ? TRANS ("Playback time range") : juce::String());
}

void TimeColumnCustomComponent::enablementChanged()
{
    updateTooltip();
    getContent().repaint();
}

void TimeColumnCustomComponent::paintColumn (juce::Graphics& g, int width, int height)
{
    // A disabled cell, as for a slot without audio, stays blank.
    if (! isEnabled())
        return;

    g.setColour (juce::Colours::white);
    g.setFont (12.0f);
    // The text sits in a 56 by 12 box centred in the cell.
    g.drawText (format (timeSec), (width - 60) / 2, (height - 12) / 2, 56, 12, juce::Justification::centred, false);
}
} // namespace padkit::slot
