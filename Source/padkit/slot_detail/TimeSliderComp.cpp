/*
 * Builds the time field: a slider shown only as its text box, with step buttons on either side.
 * Typed text is parsed into seconds by getValueFromText and shown back through the slot column's
 * formatter. setStepHandler lets the owner take over each button's step, with the signed step size
 * bound into the button.
 */
#include "padkit/slot_detail/TimeSliderComp.h"

#include "padkit/slot/TimeColumnCustomComponent.h"

namespace padkit::slot_detail
{
namespace
{
    // Shared by the slider's text box and by resized, which centres the field using these sizes.
    constexpr int fieldWidth = 72;
    constexpr int fieldHeight = 25;
    const juce::Colour fieldColour (0xff181818);
} // namespace

//==============================================================================
TimeSliderComp::Slider::Slider()
    : juce::Slider ("timeSlider")
{
    setSliderStyle (juce::Slider::LinearBar);
    setTextBoxStyle (juce::Slider::TextBoxAbove, false, fieldWidth, fieldHeight);
    // Listeners hear of a change once it is committed, not at each intermediate value.
    setChangeNotificationOnlyOnRelease (true);
    setScrollWheelEnabled (false);
    setColour (juce::Label::backgroundColourId, fieldColour);
    setColour (juce::Slider::textBoxBackgroundColourId, fieldColour);
    // Stays in effect until the owner calls setRange.
    setRange (0.0, 1.0);
}

// Text with any character other than digits, ':' and '.' keeps the current value. One token is
// seconds and two are minutes and seconds, so "1:02.5" gives 62.5. Empty text or three tokens such
// as "1:2:3" keep the value.
double TimeSliderComp::Slider::getValueFromText (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (! trimmed.containsOnly ("0123456789:."))
        return getValue();

    const auto tokens = juce::StringArray::fromTokens (trimmed, ":", {});

    if (tokens.size() == 1)
        return tokens[0].getDoubleValue();

    if (tokens.size() == 2)
        return tokens[0].getDoubleValue() * 60.0 + tokens[1].getDoubleValue();

    return getValue();
}

juce::String TimeSliderComp::Slider::getTextFromValue (double value)
{
    return padkit::slot::TimeColumnCustomComponent::format (value);
}

//==============================================================================
TimeSliderComp::TimeSliderComp()
{
    slider.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (slider);
    addAndMakeVisible (increaseButton);
    addAndMakeVisible (decreaseButton);
    updateTooltip();
}

TimeSliderComp::~TimeSliderComp()
{
    slider.setLookAndFeel (nullptr);
}

void TimeSliderComp::setRange (double minimum, double maximum, double interval)
{
    slider.setRange (minimum, maximum, interval);
}

double TimeSliderComp::getValue() const
{
    return slider.getValue();
}

void TimeSliderComp::setValue (double seconds, juce::NotificationType notification)
{
    slider.setValue (seconds, notification);
}

void TimeSliderComp::setStepHandler (std::function<bool (double target, double step)> handler)
{
    for (auto* button : { &increaseButton, &decreaseButton })
    {
        // Each button gets the handler and its own signed step. With a null handler the lambda
        // returns false, which leaves the step to the slider.
        button->onStep = [handler, stepSize = button == &increaseButton ? step : -step] (double target)
        { return handler != nullptr && handler (target, stepSize); };
    }
}

void TimeSliderComp::updateTooltip()
{
    increaseButton.setTooltip (TRANS ("Increase"));
    decreaseButton.setTooltip (TRANS ("Decrease"));
}

void TimeSliderComp::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The slider is centred, and the buttons are 16 px squares at the right and left edges,
    // centred vertically.
    slider.setBounds ((w - fieldWidth) / 2, (h - fieldHeight) / 2, fieldWidth, fieldHeight);
    increaseButton.setBounds (w - 16, (h - 16) / 2, 16, 16);
    decreaseButton.setBounds (0, (h - 16) / 2, 16, 16);
}
} // namespace padkit::slot_detail
