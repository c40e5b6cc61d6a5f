#include "padkit/slot_detail/GainSliderComp.h"

#include "padkit/dataset/DeviceLimits.h"

namespace padkit::slot_detail
{
namespace
{
    constexpr int knobSize = 70;
    constexpr int knobHeight = 60;
    constexpr int valueBoxWidth = 40;
    constexpr int valueBoxHeight = 14;
    const juce::Colour scaleColour (0xffaaaaaa);
} // namespace

//==============================================================================
GainSliderComp::Slider::Slider()
    : juce::Slider ("gainKnob")
{
    using Limits = padkit::dataset::DeviceLimits;

    // Up or right is louder, as on a mixer; the pointer's angle around the
    // knob is hard to follow on a 70 px knob.
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setRange (Limits::minGainDb, Limits::maxGainDb, 0.01);
    setSkewFactorFromMidPoint (0.0);
    setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    setChangeNotificationOnlyOnRelease (true);
    setTextValueSuffix ("dB");
    setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, valueBoxWidth, valueBoxHeight);
    setValue (0.0, juce::dontSendNotification);
}

double GainSliderComp::Slider::getValueFromText (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || ! trimmed.containsOnly ("-0123456789."))
        return getValue();

    return trimmed.getDoubleValue();
}

void GainSliderComp::Slider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The value box passes its wheel to the knob once as its child and once
    // as a listener: only the first counts.
    if (! isEnabled() || ! isVisible() || e.eventComponent != this)
        return;

    // Whole notches of a wheel (and their sum for a touchpad's small steps)
    // move by a fixed step in dB, whatever the skew of the travel.
    const auto delta = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? wheel.deltaX : wheel.deltaY;
    wheelNotches += (wheel.isReversed ? -delta : delta) / wheelDeltaPerNotch;

    const auto notches = (int) wheelNotches;
    if (notches == 0)
        return;

    wheelNotches -= (float) notches;

    const auto target = juce::jlimit (getMinimum(), getMaximum(), getValue() + notches * wheelStepDb);
    setValue (snapValue (std::round (target * 100.0) / 100.0, notDragging), juce::sendNotificationSync);
}

juce::String GainSliderComp::Slider::getTextFromValue (double value)
{
    // The unit is drawn under the knob, not in the box.
    return juce::String (value, getNumDecimalPlacesToDisplay());
}

//==============================================================================
juce::Slider::SliderLayout GainSliderComp::LookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    const auto w = slider.getWidth(), h = slider.getHeight();
    layout.sliderBounds = slider.getLocalBounds();
    layout.textBoxBounds = { (w - valueBoxWidth) / 2, (h - valueBoxHeight) / 2 + 2, valueBoxWidth, valueBoxHeight };
    return layout;
}

juce::Label* GainSliderComp::LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = padkit::LookAndFeel::createSliderTextBox (slider);
    label->setFont (juce::Font (12.0f));

    // The value sits in the middle of the knob, where a musician grabs it: a
    // drag there turns the knob (a click still opens the value for typing,
    // the wheel passes to the knob by itself).
    label->addMouseListener (&slider, false);
    return label;
}

void GainSliderComp::LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos, float startAngle, float endAngle, juce::Slider& slider)
{
    const auto radius = juce::jmax ((float) width / 2.0f, (float) height / 2.0f) - 2.0f;
    const auto centreX = (float) x + radius + 1.0f;
    const auto centreY = (float) y + radius;
    const auto valueAngle = startAngle + pos * (endAngle - startAngle);

    auto ring = [&] (float from, float to, juce::Colour colour)
    {
        juce::Path arc;
        arc.addPieSegment (centreX - radius, centreY - radius, radius * 2.0f, radius * 2.0f, from, to, 0.8f);
        g.setColour (colour);
        g.fillPath (arc);
    };

    ring (startAngle, endAngle, slider.findColour (juce::Slider::rotarySliderOutlineColourId));

    // Filled from 0 dB, which sits at the top, so a cut and a boost read apart.
    if (slider.isEnabled())
        ring (startAngle + (endAngle - startAngle) / 2.0f, valueAngle, slider.findColour (juce::Slider::rotarySliderFillColourId));

    juce::Path pointer;
    pointer.addRectangle (-1.0f, radius * 0.7f, 2.0f, radius * 0.3f);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillPath (pointer, juce::AffineTransform::rotation (valueAngle + juce::MathConstants<float>::pi).translated (centreX, centreY));

    g.setColour (findColour (juce::Slider::textBoxTextColourId));
    g.setFont (juce::Font (10.0f));
    g.drawText (slider.getTextValueSuffix(), (width - valueBoxWidth) / 2, (height - valueBoxHeight) / 2 + 16, valueBoxWidth, 13, juce::Justification::centred, false);
}

//==============================================================================
GainSliderComp::GainSliderComp()
{
    slider.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (slider);
    addAndMakeVisible (increaseButton);
    addAndMakeVisible (decreaseButton);
    updateTooltip();
}

GainSliderComp::~GainSliderComp()
{
    slider.setLookAndFeel (nullptr);
}

void GainSliderComp::updateTooltip()
{
    slider.setTooltip (TRANS ("Adjust gain"));
    increaseButton.setTooltip (TRANS ("Increase"));
    decreaseButton.setTooltip (TRANS ("Decrease"));
}

void GainSliderComp::resized()
{
    const auto w = getWidth(), h = getHeight();
    slider.setBounds ((w - knobSize) / 2, 0, knobSize, knobHeight);
    increaseButton.setBounds (w - 24, h - 17, 16, 16);
    decreaseButton.setBounds (8, h - 17, 16, 16);
}

void GainSliderComp::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto top = slider.getBottom();
    const auto suffix = slider.getTextValueSuffix();

    g.setColour (scaleColour);
    g.setFont (juce::Font (10.0f));
    g.drawFittedText (juce::String::formatted ("%+d", (int) slider.getMinimum()) + suffix, 3, top, w / 2 - 6, 10, juce::Justification::centredTop, 1);
    g.drawFittedText (juce::String::formatted ("%+d", (int) slider.getMaximum()) + suffix, w / 2 + 3, top, w / 2 - 6, 10, juce::Justification::centredTop, 1);
}
} // namespace padkit::slot_detail
