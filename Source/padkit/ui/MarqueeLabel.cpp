/*
 * Runs a cycle of pause, measure and scroll. startScroll resets the state and starts the pause
 * timer. When the full pause has passed, the timer measures the text and, if it overflows, starts
 * the animator, whose value from 0 to 1 maps to a pixel offset. Each finished pass pauses again
 * until maxPasses, and then the label rests at its start. Opening the editor stops the cycle;
 * changing the text or closing the editor restarts it.
 */
#include "padkit/ui/MarqueeLabel.h"

#include <cmath>

namespace padkit::ui
{
MarqueeLabel::MarqueeLabel (ValueAnimator::Clock clock)
    : animator (*this, std::move (clock))
{
    animator.setEasing (ValueAnimator::Easing::linear);
    animator.onValueChanged = [this] (float value)
    {
        // Example: a distance of 316 px and a value of 0.5 give an offset of 158.
        scrollOffset = juce::roundToInt (juce::jlimit (0.0f, 1.0f, value) * (float) scrollDistance);
        repaint();
    };
    animator.onComplete = [this]
    { passCompleted(); };
}

MarqueeLabel::~MarqueeLabel()
{
    stopTimer();
}

// Overflow is cleared too, so paint draws the plain text until the next measurement.
void MarqueeLabel::resetScrollState()
{
    animator.stop();
    passCount = 0;
    scrollOffset = 0;
    overflow = 0;
    scrollDistance = 0;
    repaint();
}

void MarqueeLabel::startScroll()
{
    resetScrollState();
    startPause();
}

void MarqueeLabel::startPause()
{
    // The start is kept so that timerCallback can tell an early firing from a full pause.
    pauseStartMs = animator.now();
    startTimer (pauseMs);
}

void MarqueeLabel::stopScroll()
{
    resetScrollState();
    stopTimer();
}

juce::String MarqueeLabel::getScrollText() const
{
    return getText() + separator + getText();
}

int MarqueeLabel::measureTextWidth (const juce::String& text) const
{
    if (text.isEmpty())
        return 0;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (getLookAndFeel().getLabelFont (const_cast<MarqueeLabel&> (*this)), text, 0.0f, 0.0f);
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}

int MarqueeLabel::getAvailableWidth()
{
    return getWidth() - getLookAndFeel().getLabelBorderSize (*this).getLeftAndRight();
}

void MarqueeLabel::timerCallback()
{
    // The framework's timers can fire early when their thread was asleep for
    // a while; the pause is kept to its full length all the same.
    if (const auto remaining = (double) pauseMs - (animator.now() - pauseStartMs); remaining >= 1.0)
    {
        startTimer ((int) std::ceil (remaining));
        return;
    }

    stopTimer();

    const auto available = getAvailableWidth();
    // The text is measured once per pass, so a resize during a pass takes effect at the next one.
    overflow = measureTextWidth (getText()) - available;

    if (overflow <= 0)
        return;

    // Example: text 300 px wide in 200 px gives an overflow of 100; with a 16 px separator the
    // distance is 316 px, so the pass lasts 316 × 17 = 5372 ms and ends with the second copy where
    // the first began.
    scrollDistance = overflow + available + measureTextWidth (separator);
    animator.setDurationMs ((double) timePerPixelMs * scrollDistance);
    animator.start();
}

void MarqueeLabel::passCompleted()
{
    // With maxPasses 5, the first four passes count up and pause again; the fifth finds passCount
    // at 4 and resets.
    if (passCount < maxPasses - 1)
    {
        ++passCount;
        // The animator leaves the offset at the full distance, so it is put back to the start
        // before the pause.
        scrollOffset = 0;
        repaint();
        startPause();
        return;
    }

    resetScrollState();
}

void MarqueeLabel::textWasChanged() { startScroll(); }
void MarqueeLabel::textWasEdited() { startScroll(); }
void MarqueeLabel::editorShown (juce::TextEditor*) { stopScroll(); }
void MarqueeLabel::editorAboutToBeHidden (juce::TextEditor*) { startScroll(); }

void MarqueeLabel::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::Label::backgroundColourId));

    // While the label is being edited, the editor shows the text, so only the outline is drawn
    // here.
    if (isBeingEdited())
    {
        if (isEnabled())
        {
            g.setColour (findColour (juce::Label::outlineColourId));
            g.drawRect (getLocalBounds());
        }
        return;
    }

    const auto alpha = isEnabled() ? 1.0f : 0.5f;
    auto& lf = getLookAndFeel();

    {
        const juce::Graphics::ScopedSaveState saved (g);
        const auto area = lf.getLabelBorderSize (*this).subtractedFrom (getLocalBounds());

        g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (lf.getLabelFont (*this));
        g.reduceClipRegion (area);

        // As wide as the text: a narrower box would drop the glyph cut by the
        // edge, and the start of a pass would differ from the rest position.
        const auto text = overflow > 0 ? getScrollText() : getText();
        const auto textWidth = juce::jmax (area.getWidth(), measureTextWidth (text) + 1);

        // Shifting the text left by the offset scrolls it, and the clip keeps it inside the border
        // area.
        g.drawText (text, area.getX() - scrollOffset, area.getY(), textWidth, area.getHeight(), getJustificationType(), false);
    }

    g.setColour (findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (getLocalBounds());
}
} // namespace padkit::ui
