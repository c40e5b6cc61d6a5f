// The gain knob and the time fields of the slot detail editor: what a typed
// text becomes, and where the step buttons stop.

#include "padkit/slot_detail/GainSliderComp.h"
#include "padkit/slot_detail/TimeSliderComp.h"
#include "padkit/ui/UiTestHelpers.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::slot_detail::GainSliderComp;
using padkit::slot_detail::TimeSliderComp;

// Records every value the slider reports, in order. The tests count the entries to see how many
// notifications one action produced.
struct ValueRecorder : juce::Slider::Listener
{
    std::vector<double> values;
    void sliderValueChanged (juce::Slider* s) override { values.push_back (s->getValue()); }
};

// Both "m:ss" and plain seconds are read. A trailing colon means whole minutes. More than one
// colon, letters, a minus sign or empty text give back the slider's current value.
TEST (TimeSliderComp, ReadsSecondsOrMinutesAndSecondsAndKeepsTheValueOtherwise)
{
    TimeSliderComp field;
    field.setRange (0.0, 600.0, 0.001);
    // Without notification, so the rejected cases fall back to a known value, 12.5, that no
    // accepted case produces.
    field.setValue (12.5, juce::dontSendNotification);
    auto& slider = field.getSlider();

    // Traced: "1:05.5" is 1 * 60 + 5.5 = 65.5, "0:00.010" is 0.01, and "2:" is 2 * 60 = 120.
    const std::vector<std::pair<const char*, double>> cases{
        { "1:05.5", 65.5 },
        { "65.5", 65.5 },
        { "0:00.010", 0.01 },
        { "2:", 120.0 },
        { "1:2:3", 12.5 },
        { "abc", 12.5 },
        { "1:0a", 12.5 },
        { "-3", 12.5 },
        { "", 12.5 },
    };

    // Streaming the text names the failing case in the gtest message.
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ (slider.getValueFromText (text), expected) << text;

    // Formatting is minutes, then two-digit seconds with three decimals, so 65.5 becomes 1 minute
    // and 05.500.
    EXPECT_EQ (slider.getTextFromValue (65.5), "1:05.500");
    EXPECT_EQ (slider.getTextFromValue (0.0), "0:00.000");
}

TEST (TimeSliderComp, TypingIntoTheBoxReportsTheTime)
{
    TimeSliderComp field;
    field.setRange (0.0, 600.0, 0.001);
    ValueRecorder recorder;
    field.getSlider().addListener (&recorder);

    // The slider's value box is expected to be its first child. The assertion stops the test if it
    // is not a Label.
    auto* box = dynamic_cast<juce::Label*> (field.getSlider().getChildComponent (0));
    ASSERT_NE (box, nullptr);
    // Synchronous notification lets the label's change reach the slider before the checks below,
    // with no message loop running.
    box->setText ("1:05.5", juce::sendNotificationSync);

    // One report for the typed value. The box then shows the formatted text, not what was typed.
    ASSERT_EQ (recorder.values.size(), 1u);
    EXPECT_DOUBLE_EQ (recorder.values[0], 65.5);
    EXPECT_EQ (box->getText(), "1:05.500");
    field.getSlider().removeListener (&recorder);
}

TEST (TimeSliderComp, DraggingAndWheelingLeaveTheValue)
{
    TimeSliderComp field;
    // A real size, so a 60 px drag would map to a change if dragging were enabled.
    field.setBounds (0, 0, 114, 25);
    field.setRange (0.0, 10.0, 0.001);
    field.setValue (5.0, juce::dontSendNotification);
    auto& slider = field.getSlider();

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto time = juce::Time::getCurrentTime();
    // The arguments after the components are event time, mouse-down position, mouse-down time,
    // click count and whether the mouse was dragged. The drag moves 60 px right from (10, 10).
    const juce::MouseEvent down (source, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0, &slider, &slider, time, { 10.0f, 10.0f }, time, 1, false);
    const juce::MouseEvent drag (source, { 70.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0, &slider, &slider, time, { 10.0f, 10.0f }, time, 1, true);
    slider.mouseDown (down);
    slider.mouseDrag (drag);
    slider.mouseUp (drag);

    // The fields are deltaX, deltaY, reversed, smooth and inertial: one upward wheel step.
    juce::MouseWheelDetails wheel{ 0.0f, 1.0f, false, false, false };
    slider.mouseWheelMove (down, wheel);

    EXPECT_DOUBLE_EQ (field.getValue(), 5.0);
}

// Gain steps by 0.1 and stops at -18 and 9. Time steps by 0.01 and stops at the ends of its range,
// so 1.995 goes to 2.0 and 0.005 goes to 0.0.
TEST (SliderStepButtons, StepByTheirSizeAndStopAtTheEnds)
{
    GainSliderComp gain;
    TimeSliderComp time;
    // Gain keeps its own range. Time gets 0 to 2 so its top end is reachable.
    time.setRange (0.0, 2.0, 0.001);

    // Holds references into gain and time, which outlive the case vector.
    struct Case
    {
        juce::Slider& slider;
        juce::Button& button;
        double from, expected;
    };

    const std::vector<Case> cases{
        { gain.getSlider(), gain.getIncreaseButton(), 8.95, 9.0 },
        { gain.getSlider(), gain.getIncreaseButton(), 9.0, 9.0 },
        { gain.getSlider(), gain.getIncreaseButton(), 0.0, 0.1 },
        { gain.getSlider(), gain.getDecreaseButton(), -17.95, -18.0 },
        { gain.getSlider(), gain.getDecreaseButton(), -18.0, -18.0 },
        { time.getSlider(), time.getIncreaseButton(), 1.0, 1.01 },
        { time.getSlider(), time.getIncreaseButton(), 1.995, 2.0 },
        { time.getSlider(), time.getDecreaseButton(), 0.005, 0.0 },
    };

    for (const auto& c : cases)
    {
        ValueRecorder recorder;
        // The start value is set before the listener is attached, so only the click's report is
        // recorded.
        c.slider.setValue (c.from, juce::dontSendNotification);
        c.slider.addListener (&recorder);
        c.button.triggerClick();
        // The listener stays attached across the helper, so a report arriving after triggerClick
        // returns is still counted.
        test::pumpFor (50);
        c.slider.removeListener (&recorder);

        // A tolerance is used because steps such as 1.0 + 0.01 are not exact in doubles.
        EXPECT_NEAR (c.slider.getValue(), c.expected, 1.0e-9) << c.button.getButtonText() << " from " << c.from;

        // The change is told afterwards, as a typed value is.
        if (c.expected != c.from)
        {
            // Checked only when the value moved; at an end such as 9.0 the count is not asserted.
            EXPECT_EQ (recorder.values.size(), 1u) << c.from;
        }
    }
}

// Only plain numbers are read. A unit suffix or a word returns the current value, set to -3 below
// as the fallback.
TEST (GainSliderComp, TakesOnlyNumbersAndShowsTwoDecimalsWithoutTheUnit)
{
    GainSliderComp gain;
    auto& slider = gain.getSlider();
    slider.setValue (-3.0, juce::dontSendNotification);

    EXPECT_DOUBLE_EQ (slider.getValueFromText ("4.5"), 4.5);
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("-12"), -12.0);
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("4.5dB"), -3.0);
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("loud"), -3.0);
    EXPECT_EQ (slider.getTextFromValue (1.5), "1.50");

    // 0 dB sits at the top of the knob, halfway along its travel.
    EXPECT_NEAR (slider.valueToProportionOfLength (0.0), 0.5, 1.0e-9);
    EXPECT_TRUE (slider.isRotary());
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
}

TEST (GainSliderComp, DrawsTheRingFromZeroToTheValue)
{
    // Installs the editor's look and feel as default for this test, so the knob draws with its
    // colours.
    padkit::LookAndFeel lf;
    test::ui::ScopedDefaultLookAndFeel installed (lf);
    GainSliderComp gain;
    gain.setBounds (0, 0, 70, 90);

    // Sets the value silently, renders the whole component and returns one pixel.
    auto fillAt = [&] (double value, int x, int y)
    {
        gain.getSlider().setValue (value, juce::dontSendNotification);
        return test::ui::render (gain).getPixelAt (x, y);
    };

    // Ring centre (34, 33), radius 33: a point on the ring left of the top
    // is filled for a cut and stays the outline colour for a boost.
    const auto fill = lf.findColour (juce::Slider::rotarySliderFillColourId);
    // (56, 10) mirrors (12, 10) about x = 34: a boost fills right of the top, a cut fills left.
    EXPECT_TRUE (test::ui::isNear (fillAt (-9.0, 12, 10), fill));
    EXPECT_FALSE (test::ui::isNear (fillAt (6.0, 12, 10), fill));
    EXPECT_TRUE (test::ui::isNear (fillAt (6.0, 56, 10), fill));
}
} // namespace

// Up and right drags raise the gain, down and left lower it. The wheel moves it by whole
// half-decibel notches.
TEST (GainSliderComp, DragsUpOrRightAreLouderAndTheWheelStepsHalfADecibel)
{
    // The same recording listener as ValueRecorder, declared locally.
    struct Recorder : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override { values.push_back (s->getValue()); }
        std::vector<double> values;
    };

    GainSliderComp gain;
    gain.setBounds (0, 0, 70, 90);
    auto& slider = gain.getSlider();
    Recorder recorder;
    slider.addListener (&recorder);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Presses at (35, 30), moves in four equal parts, then releases at the end. Every event
    // carries the press point as its mouse-down position.
    const auto drag = [&] (juce::Point<float> by)
    {
        const juce::Point<float> from{ 35.0f, 30.0f };
        const auto time = juce::Time::getCurrentTime();
        const juce::MouseEvent down (source, from, juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0, &slider, &slider, time, from, time, 1, false);
        slider.mouseDown (down);
        for (int step = 1; step <= 4; ++step)
        {
            // For by = (0, -40) the drag points are y = 20, 10, 0 and -10.
            const auto at = from + by * (float) step / 4.0f;
            slider.mouseDrag (juce::MouseEvent (source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0, &slider, &slider, time, from, time, 1, true));
        }
        const auto end = from + by;
        slider.mouseUp (juce::MouseEvent (source, end, juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0, &slider, &slider, time, from, time, 1, true));
        // The release reports asynchronously.
        test::pumpFor (30);
    };

    // Each drag reports once, on release, and lands on the 0.01 dB grid.
    struct Case
    {
        juce::Point<float> by;
        int direction; // sign of the change
    };
    // Up 40 and right 40 expect a rise. Down 40 and left 40 expect a fall.
    const Case cases[] = { { { 0.0f, -40.0f }, 1 }, { { 40.0f, 0.0f }, 1 }, { { 0.0f, 40.0f }, -1 }, { { -40.0f, 0.0f }, -1 } };

    for (const auto& c : cases)
    {
        // Starting from 0 makes the sign of the reported value the direction of change.
        slider.setValue (0.0, juce::dontSendNotification);
        recorder.values.clear();
        drag (c.by);
        ASSERT_EQ (recorder.values.size(), 1u) << c.by.toString();
        const auto value = recorder.values[0];
        // Yields -1, 0 or 1. A drag that changed nothing fails, since every direction is ±1.
        EXPECT_EQ ((value > 0.0) - (value < 0.0), c.direction) << c.by.toString();
        // On the 0.01 grid when value * 100 is within 1e-6 of a whole number.
        EXPECT_NEAR (value * 100.0, std::round (value * 100.0), 1.0e-6) << value;
    }

    // One notch is 0.5 dB either way, from any value, and stops at the ends;
    // a touchpad's small steps add up to notches.
    slider.setValue (-3.27, juce::dontSendNotification);
    recorder.values.clear();
    const auto notch = GainSliderComp::Slider::wheelDeltaPerNotch;
    const juce::MouseEvent at (source, { 35.0f, 30.0f }, {}, 1.0f, 0, 0, 0, 0, &slider, &slider, juce::Time::getCurrentTime(), { 35.0f, 30.0f }, juce::Time::getCurrentTime(), 0, false);
    // -3.27 + 0.5 = -2.77. Two notches down then give -2.77 - 1.0 = -3.77.
    slider.mouseWheelMove (at, { 0.0f, notch, false, false, false });
    EXPECT_NEAR (slider.getValue(), -2.77, 1.0e-9);
    slider.mouseWheelMove (at, { 0.0f, -notch * 2.0f, false, false, false });
    EXPECT_NEAR (slider.getValue(), -3.77, 1.0e-9);
    // Four smooth quarter-notches add up to one notch: -3.77 + 0.5 = -3.27. Three reports expected
    // in all: one per wheel move that changed the value, with the four quarters reporting once.
    for (int i = 0; i < 4; ++i)
        slider.mouseWheelMove (at, { 0.0f, notch / 4.0f, false, true, false });
    EXPECT_NEAR (slider.getValue(), -3.27, 1.0e-9);
    EXPECT_EQ (recorder.values.size(), 3u);

    // The value box in the middle hands its events to the knob as well; its
    // wheel counts once, through the knob itself.
    juce::Label* box = nullptr;
    // Takes the last Label among the slider's children.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    const juce::MouseEvent fromBox (source, { 20.0f, 7.0f }, {}, 1.0f, 0, 0, 0, 0, box, box, juce::Time::getCurrentTime(), { 20.0f, 7.0f }, juce::Time::getCurrentTime(), 0, false);
    // An event whose component is the box leaves -3.27 unchanged. The value moves only for wheel
    // events the knob gets itself, so a forwarded event adds no second notch.
    slider.mouseWheelMove (fromBox, { 0.0f, notch, false, false, false });
    EXPECT_NEAR (slider.getValue(), -3.27, 1.0e-9);

    slider.setValue (8.8, juce::dontSendNotification);
    // 8.8 + 0.5 would be 9.3; it stops at the top, 9.0.
    slider.mouseWheelMove (at, { 0.0f, notch, false, false, false });
    EXPECT_DOUBLE_EQ (slider.getValue(), 9.0);

    // A double-click still returns to 0 dB.
    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), 0.0);
    slider.removeListener (&recorder);
}
