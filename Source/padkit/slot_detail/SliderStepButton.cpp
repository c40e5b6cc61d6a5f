#include "padkit/slot_detail/SliderStepButton.h"

namespace padkit::slot_detail
{
SliderStepButton::SliderStepButton (const juce::String& buttonText, juce::Slider& s, double stepSize)
    : juce::DrawableButton (buttonText, juce::DrawableButton::ImageFitted)
    , slider (s)
    , step (stepSize)
{
    setButtonText (buttonText);
    setColour (juce::DrawableButton::textColourId, juce::Colour (0xffd9d9d9));
    setRepeatSpeed (300, 100, 20);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setAccessible (false);
}

void SliderStepButton::clicked()
{
    // The slider limits the value to its range and interval, so a step past
    // either end stops there.
    const auto target = slider.snapValue (slider.getValue() + step, juce::Slider::notDragging);

    if (onStep != nullptr && onStep (target))
        return;

    slider.setValue (target, juce::sendNotificationAsync);
}
} // namespace padkit::slot_detail
