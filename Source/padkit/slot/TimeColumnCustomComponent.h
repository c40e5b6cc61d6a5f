#pragma once

#include "padkit/ui/ColumnCustomComponent.h"

namespace padkit::slot
{
/** A slot's playback time as minutes and seconds; nothing on a slot without
    audio. */
class TimeColumnCustomComponent : public padkit::ui::ColumnCustomComponent
{
public:
    explicit TimeColumnCustomComponent (juce::TableListBox* table);

    /** Repaints only when the value changes. */
    void setTime (double seconds);
    double getTime() const noexcept { return timeSec; }

    /** "m:ss.mmm", as the device's screen shows times. */
    static juce::String format (double seconds);

    void updateTooltip();
    void paintColumn (juce::Graphics&, int width, int height) override;
    void enablementChanged() override;

private:
    double timeSec = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeColumnCustomComponent)
};
} // namespace padkit::slot
