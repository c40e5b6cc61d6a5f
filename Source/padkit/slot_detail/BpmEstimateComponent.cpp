/*
 * Shows a debounced tempo estimate, with buttons to accept it or its octave suggestion.
 * requestSoon() clears the shown value and restarts a timer. When the timer fires, onRequest asks
 * the host, whose answer arrives at showEstimate(). Answers that come while the timer runs are
 * dropped. The waiting and answered flags pick the label text, and refresh() sets the buttons'
 * visibility before laying out again.
 */
#include "padkit/slot_detail/BpmEstimateComponent.h"

#include "common/analysis/TempoEstimator.h"

namespace padkit::slot_detail
{
namespace
{
    constexpr float fontHeight = 13.0f;
    constexpr int buttonHeight = 16; // as the other small text buttons of the area
    constexpr int suggestionWidth = 30;
    constexpr int gap = 4;
    const juce::Colour valueColour (0xffd9d9d9);
    const juce::Colour quietColour (0xff999999);

    juce::String twoDecimals (double value) { return juce::String::formatted ("%.2f", value); }
} // namespace

BpmEstimateComponent::BpmEstimateComponent()
{
    label.setFont (juce::Font (fontHeight));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setMinimumHorizontalScale (0.7f);
    label.setBorderSize ({});
    addAndMakeVisible (label);

    // Both buttons start hidden, and refresh() shows them only when there is a value to use. They
    // never take focus, so a click leaves keyboard focus where it was.
    for (auto* button : { &useButton, &suggestionButton })
    {
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
        addChildComponent (*button);
    }

    useButton.onClick = [this]
    {
        if (estimate.has_value() && onUse != nullptr)
            onUse (*estimate);
    };

    suggestionButton.onClick = [this]
    {
        if (suggestion.has_value() && onUse != nullptr)
            onUse (*suggestion);
    };

    updateTexts();
}

BpmEstimateComponent::~BpmEstimateComponent()
{
    stopTimer();
}

juce::String BpmEstimateComponent::formatEstimate (double bpm)
{
    return juce::String (juce::CharPointer_UTF8 ("\xe2\x89\x88 ")) + twoDecimals (bpm) + " BPM";
}

void BpmEstimateComponent::requestSoon()
{
    estimate.reset();
    suggestion.reset();
    waiting = true;
    answered = false;
    // Each call restarts the timer, so a run of calls closer together than debounceMs ends in a
    // single request.
    startTimer (debounceMs);
    refresh();
}

void BpmEstimateComponent::clear()
{
    stopTimer();
    estimate.reset();
    suggestion.reset();
    waiting = answered = false;
    refresh();
}

void BpmEstimateComponent::showEstimate (std::optional<double> bpm)
{
    // An answer to a request overtaken by a newer one is not shown: the
    // newer request's answer follows.
    if (isTimerRunning())
        return;

    estimate = bpm;
    // A suggestion is computed only from a real estimate. A nullopt leaves both empty and the
    // label at its no-beat text.
    suggestion = bpm.has_value() ? common::analysis::TempoEstimator::suggestOctave (*bpm) : std::nullopt;
    waiting = false;
    answered = true;
    refresh();
}

void BpmEstimateComponent::timerCallback()
{
    // Stopping first makes the debounce fire only once per requestSoon() run.
    stopTimer();

    if (onRequest != nullptr)
        onRequest();
}

void BpmEstimateComponent::updateTexts()
{
    label.setTooltip (TRANS ("Tempo estimated from the playback range"));
    useButton.setButtonText (TRANS ("Use"));
    useButton.setTooltip (TRANS ("Set the BPM to the estimate"));
    refresh();
}

void BpmEstimateComponent::refresh()
{
    if (estimate.has_value())
    {
        label.setText (formatEstimate (*estimate), juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, valueColour);
    }
    else
    {
        // Without an estimate, the label tells apart a pending request, an answer with no beat,
        // and the idle state after clear(), which is blank.
        label.setText (waiting ? TRANS ("Estimating BPM...") : (answered ? TRANS ("No beat found") : juce::String()), juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, quietColour);
    }

    useButton.setVisible (estimate.has_value());

    if (suggestion.has_value() && estimate.has_value() && *estimate > 0.0)
    {
        // The suggestion is the estimate doubled or halved, maybe more than once.
        const auto ratio = *suggestion / *estimate;
        // Example: an estimate of 62 with a suggestion of 124 gives ratio 2 and "2x"; an estimate
        // of 180 with a suggestion of 90 gives 0.5 and "1/2x".
        suggestionButton.setButtonText (ratio > 1.0 ? juce::String (juce::roundToInt (ratio)) + "x"
                                                    : "1/" + juce::String (juce::roundToInt (1.0 / ratio)) + "x");
        suggestionButton.setTooltip (TRANS ("Use {bpm} BPM instead").replace ("{bpm}", twoDecimals (*suggestion)));
        suggestionButton.setVisible (true);
    }
    else
    {
        suggestionButton.setVisible (false);
    }

    // Visibility may just have changed, so the label's share of the width is recomputed.
    resized();
}

void BpmEstimateComponent::resized()
{
    auto area = getLocalBounds();
    const auto buttonY = (getHeight() - buttonHeight) / 2;

    if (useButton.isVisible())
    {
        // The look and feel draws a button's text at 0.8 of its height.
        const auto textWidth = juce::roundToInt (juce::Font ((float) buttonHeight * 0.8f).getStringWidthFloat (useButton.getButtonText()));
        // Width is the text plus 16 px of padding, at least 36 px, and at most half the area
        // unless half is under 36.
        useButton.setBounds (area.removeFromRight (juce::jlimit (36, juce::jmax (36, area.getWidth() / 2), textWidth + 16)).withY (buttonY).withHeight (buttonHeight));
        area.removeFromRight (gap);
    }

    if (suggestionButton.isVisible())
    {
        suggestionButton.setBounds (area.removeFromRight (suggestionWidth).withY (buttonY).withHeight (buttonHeight));
        area.removeFromRight (gap);
    }

    // The label takes whatever width the visible buttons left.
    label.setBounds (area);
}
} // namespace padkit::slot_detail
