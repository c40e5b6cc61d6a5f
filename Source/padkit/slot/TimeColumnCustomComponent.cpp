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
    const auto minutes = (int) (seconds / 60.0);
    return juce::String::formatted ("%d:%06.3lf", minutes, seconds - 60.0 * minutes);
}

void TimeColumnCustomComponent::setTime (double seconds)
{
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
    if (! isEnabled())
        return;

    g.setColour (juce::Colours::white);
    g.setFont (12.0f);
    g.drawText (format (timeSec), (width - 60) / 2, (height - 12) / 2, 56, 12, juce::Justification::centred, false);
}
} // namespace padkit::slot
