#pragma once

#include "padkit/PadkitLookAndFeel.h"
#include "padkit/slot_detail/SliderStepButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::slot_detail
{
/** The slot's gain as a knob from -18 to +9 dB with 0 dB at the top, its value
    typed in the middle and "+" / "-" buttons that step by 0.1 dB. Dragging
    up or right makes it louder; the wheel moves it 0.5 dB per notch.

    The knob reports a value only when the mouse is released, so dragging
    sends one change, not one per pixel; each wheel notch is one change. */
class GainSliderComp : public juce::Component
{
public:
    /** Takes only numbers as typed values; anything else keeps the value. */
    class Slider : public juce::Slider
    {
    public:
        Slider();

        double getValueFromText (const juce::String& text) override;
        juce::String getTextFromValue (double value) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

        /** dB per wheel notch; a notch is what X11 reports for one click of the wheel. */
        static constexpr double wheelStepDb = 0.5;
        static constexpr float wheelDeltaPerNotch = 50.0f / 256.0f;

    private:
        float wheelNotches = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
    };

    /** Draws the knob as a ring filled from 0 dB to the value, with the value
        over the knob and the unit below it. */
    class LookAndFeel : public padkit::LookAndFeel
    {
    public:
        LookAndFeel() = default;

        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
        juce::Label* createSliderTextBox (juce::Slider&) override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
    };

    GainSliderComp();
    ~GainSliderComp() override;

    Slider& getSlider() noexcept { return slider; }
    juce::Button& getIncreaseButton() noexcept { return increaseButton; }
    juce::Button& getDecreaseButton() noexcept { return decreaseButton; }

    void updateTooltip();

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr double step = 0.1;

private:
    LookAndFeel lookAndFeel;
    Slider slider;
    SliderStepButton increaseButton{ "+", slider, step };
    SliderStepButton decreaseButton{ "-", slider, -step };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainSliderComp)
};
} // namespace padkit::slot_detail
