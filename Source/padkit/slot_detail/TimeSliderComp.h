#pragma once

#include "padkit/PadkitLookAndFeel.h"
#include "padkit/slot_detail/SliderStepButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::slot_detail
{
/** A time in "m:ss.mmm" that the user types or steps by 10 ms with the "+"
    and "-" buttons beside it. The mouse does not drag it: a marker on the
    waveform is the way to move a time by hand. */
class TimeSliderComp : public juce::Component
{
public:
    /** Reads "ss.mmm" or "m:ss.mmm"; any other text keeps the value. */
    class Slider : public juce::Slider
    {
    public:
        Slider();

        double getValueFromText (const juce::String& text) override;
        juce::String getTextFromValue (double value) override;

        // Dragging and wheeling do nothing; the text box still takes clicks.
        void mouseDown (const juce::MouseEvent&) override {}
        void mouseDrag (const juce::MouseEvent&) override {}
        void mouseUp (const juce::MouseEvent&) override {}
        void mouseDoubleClick (const juce::MouseEvent&) override {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
    };

    TimeSliderComp();
    ~TimeSliderComp() override;

    Slider& getSlider() noexcept { return slider; }
    juce::Button& getIncreaseButton() noexcept { return increaseButton; }
    juce::Button& getDecreaseButton() noexcept { return decreaseButton; }

    void setRange (double minimum, double maximum, double interval);
    double getValue() const;
    void setValue (double seconds, juce::NotificationType notification);

    /** Lets the host take the "+" and "-" steps (the value each would set,
        and the step's sign); returning false leaves them to the slider. */
    void setStepHandler (std::function<bool (double target, double step)> handler);

    void updateTooltip();
    void resized() override;

    static constexpr double step = 0.01;

private:
    padkit::LookAndFeel lookAndFeel;
    Slider slider;
    SliderStepButton increaseButton{ "+", slider, step };
    SliderStepButton decreaseButton{ "-", slider, -step };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeSliderComp)
};
} // namespace padkit::slot_detail
