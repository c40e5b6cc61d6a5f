#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace padkit::slot_detail
{
/** A small "+" or "-" button beside a slider: each press, and each repeat
    while it is held, moves the slider by one step and tells the slider's
    listeners afterwards, as a typed value would.

    The buttons never take the keyboard focus and stay out of the
    accessibility tree, where the slider itself speaks for its value. */
class SliderStepButton : public juce::DrawableButton
{
public:
    SliderStepButton (const juce::String& buttonText, juce::Slider& slider, double step);

    void clicked() override;

    /** When set, each step's value goes here first; true means the host has
        taken the step itself and the slider is left alone. */
    std::function<bool (double target)> onStep;

private:
    juce::Slider& slider;
    const double step;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderStepButton)
};
} // namespace padkit::slot_detail
