/*
 * Shows a laid-out message in a rounded bubble, with a warning icon when the background colour is
 * red, and ends it on a click or after a set time. showAt lays out the text and places the bubble,
 * and init resets its state and starts the timer. timerCallback polls for a click or expiry and
 * calls finish, which fades or hides the bubble and then either deletes it or sends a change
 * message.
 */
#include "padkit/ui/BubbleMessageComponent.h"

namespace padkit::ui
{
namespace
{
    // A white warning triangle with the exclamation mark cut out, 16 x 13.
    const char* const warningIconSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="13" viewBox="0 0 16 13">)"
        R"(<path fill="#ffffff" fill-rule="evenodd" d="M8 0 L16 13 L0 13 Z M7.1 4 L8.9 4 L8.6 9 L7.4 9 Z M7.1 10 L8.9 10 L8.9 11.8 L7.1 11.8 Z"/>)"
        R"(</svg>)";

    // Longest gap between polls of the click counter.
    constexpr int bubbleTimerPeriodMs = 77;
    constexpr int textInset = 28;
} // namespace

BubbleMessageComponent::BubbleMessageComponent (int fadeOutLengthMs)
    : fadeOutLength (fadeOutLengthMs)
{
    // A failed parse leaves icon null, and paint then skips the icon.
    if (auto svg = juce::XmlDocument::parse (warningIconSvg))
        icon = juce::Drawable::createFromSVG (*svg);
}

BubbleMessageComponent::~BubbleMessageComponent()
{
    // Stops any fade still running on this component before it goes.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
}

void BubbleMessageComponent::showAt (const juce::Rectangle<int>& area, const juce::AttributedString& text, int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked, bool deleteSelfAfterUse)
{
    // The wrap width is at least 1 px, so a very narrow area still gets a layout.
    textLayout.createLayoutWithBalancedLineLengths (text, (float) juce::jmax (1, area.getWidth() - textInset));
    setBounds (area);
    init (numMillisecondsBeforeRemoving, removeWhenMouseClicked, deleteSelfAfterUse);
}

void BubbleMessageComponent::init (int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked, bool deleteSelfAfterUse)
{
    // A new show cancels a running fade and restores full opacity, so a fading bubble can be shown
    // again.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, true);
    setAlpha (1.0f);
    setVisible (true);

    deleteAfterUse = deleteSelfAfterUse;
    // A duration of zero or less means no expiry, so the bubble stays until a click or finish.
    expiryTime = numMillisecondsBeforeRemoving > 0 ? getClockMs() + numMillisecondsBeforeRemoving : 0.0;

    // Records the global click count, so any later click raises it past this value and ends the
    // bubble.
    mouseClickCounter = juce::Desktop::getInstance().getMouseButtonClickCounter();

    if (! (removeWhenMouseClicked && isShowing()))
        mouseClickCounter += 0xfffff;

    startTimer (nextTickMs());
    repaint();
}

void BubbleMessageComponent::finish (bool fade)
{
    stopTimer();

    if (fade)
        juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeOutLength);
    else
        setVisible (false);

    // After delete this no member may be touched. Otherwise listeners are told the bubble has
    // ended.
    if (deleteAfterUse)
        delete this;
    else
        sendChangeMessage();
}

int BubbleMessageComponent::nextTickMs() const
{
    // Clicks are polled; the last tick lands on the expiry itself.
    if (expiryTime <= 0.0)
        return bubbleTimerPeriodMs;

    // For example, 30 ms left gives a 30 ms tick and 500 ms left gives 77. A deadline already past
    // gives 1, so the timer is never set to zero.
    return juce::jlimit (1, bubbleTimerPeriodMs, (int) std::ceil (expiryTime - getClockMs()));
}

void BubbleMessageComponent::timerCallback()
{
    // A click takes precedence and hides the bubble without fading; expiry fades it out instead.
    if (juce::Desktop::getInstance().getMouseButtonClickCounter() > mouseClickCounter)
        finish (false);
    else if (expiryTime > 0.0 && getClockMs() >= expiryTime)
        finish (true);
    else
        startTimer (nextTickMs());
}

void BubbleMessageComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto background = findColour (juce::TooltipWindow::backgroundColourId);

    g.setColour (background);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 2.0f);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0), 2.0f, 1.0f);

    // The icon is drawn only when the tooltip background colour is exactly red, at x 6 and centred
    // vertically.
    if (background == juce::Colours::red && icon != nullptr)
    {
        const auto iconBounds = icon->getDrawableBounds();
        icon->drawAt (g, 6.0f, (float) (h - iconBounds.getHeight()) * 0.5f, 1.0f);
    }

    // The text is drawn centred in the width left after the inset on both sides.
    const auto tw = juce::jmax (w - 2 * textInset, 0);
    textLayout.draw (g, juce::Rectangle<float> ((float) ((w - tw) / 2), 0.0f, (float) tw, (float) h));
}
} // namespace padkit::ui
