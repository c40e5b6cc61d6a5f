#pragma once

#include "padkit/ui/ValueAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::ui
{
/** An editable label that scrolls a name too wide for it sideways, a few
    times with a pause before each pass, and then rests at its start.

    The text is drawn twice with a separator between, so that at the end of a
    pass the second copy stands exactly where the first began and the jump
    back to the start cannot be seen. The offset follows the display refresh;
    the text is measured once per pass.
*/
class MarqueeLabel : public juce::Label,
                     public juce::Timer
{
public:
    static constexpr const char* separator = "    ";
    static constexpr int timePerPixelMs = 17;
    static constexpr int pauseMs = 1000;
    static constexpr int maxPasses = 5;

    /** The clock drives the scroll passes; tests pass a clock of their own. */
    explicit MarqueeLabel (ValueAnimator::Clock clock = {});
    ~MarqueeLabel() override;

    /** Back to the start; measures and scrolls after the pause. */
    void startScroll();

    /** Back to the start and at rest. */
    void stopScroll();

    /** The text, the separator and the text again. */
    juce::String getScrollText() const;

    int getScrollOffset() const noexcept { return scrollOffset; }
    int getPassCount() const noexcept { return passCount; }
    int getOverflow() const noexcept { return overflow; }
    int getScrollDistance() const noexcept { return scrollDistance; }
    bool isScrolling() const noexcept { return animator.isRunning(); }

    /** The animator of the passes; the display refresh advances it. */
    ValueAnimator& getAnimator() noexcept { return animator; }

    void paint (juce::Graphics&) override;
    void timerCallback() override;

protected:
    void textWasChanged() override;
    void textWasEdited() override;
    void editorShown (juce::TextEditor*) override;
    void editorAboutToBeHidden (juce::TextEditor*) override;

    /** The width of a text in the label's font, rounded up to whole pixels. */
    virtual int measureTextWidth (const juce::String& text) const;

private:
    void startPause();

    ValueAnimator animator;
    double pauseStartMs = 0.0;
    int passCount = 0;
    int scrollOffset = 0;
    int overflow = 0;
    int scrollDistance = 0;

    void resetScrollState();
    int getAvailableWidth();
    void passCompleted();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarqueeLabel)
};
} // namespace padkit::ui
