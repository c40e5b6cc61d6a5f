/*
 * Checks MarqueeLabel, a label that waits out a pause and then scrolls text wider than its cell
 * through a bounded number of passes before resting. FixedWidthLabel replaces text measuring with
 * a table, so overflow and scroll distance are exact numbers. The fixture's clock returns nowMs,
 * so tests move time by hand, fire timerCallback themselves to end a pause, and call the
 * animator's update to step a pass. A real-time test on a display and a drawing test with the real
 * font cover what these fakes cannot.
 */
#include "padkit/ui/MarqueeLabel.h"
#include "padkit/ui/UiTestHelpers.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::ui::MarqueeLabel;

// Widths fixed by the test instead of by a font: "name" is 110 px wide and the
// separator 12 px, as in a cell 100 px wide that is 10 px too narrow.
class FixedWidthLabel : public MarqueeLabel
{
public:
    explicit FixedWidthLabel (padkit::ui::ValueAnimator::Clock clock)
        : MarqueeLabel (std::move (clock))
    {
    }

    // Texts missing from the map fall back to the real measurement.
    std::map<juce::String, int> widths;

protected:
    int measureTextWidth (const juce::String& text) const override
    {
        const auto it = widths.find (text);
        return it != widths.end() ? it->second : MarqueeLabel::measureTextWidth (text);
    }
};

struct MarqueeFixture : ::testing::Test
{
    double nowMs = 0.0;
    FixedWidthLabel label{ [this]
                           { return nowMs; } };
    int cellWidth = 0;

    void SetUp() override
    {
        // Overflow is 110 - 100 = 10. A pass scrolls name plus separator, 110 + 12 = 122 px.
        label.widths = { { "A long sample name", 110 }, { MarqueeLabel::separator, 12 }, { "Short", 40 } };
        // Adds the look and feel's left and right border so the text area itself is 100 px wide.
        cellWidth = 100 + label.getLookAndFeel().getLabelBorderSize (label).getLeftAndRight();
        label.setSize (cellWidth, 20);
    }

    // The pause before a pass, as the timer would end it.
    void endPause()
    {
        // Requires a pending timer set to the full pause, then moves the clock exactly that far
        // and fires the callback without waiting.
        ASSERT_TRUE (label.isTimerRunning());
        EXPECT_EQ (label.getTimerInterval(), MarqueeLabel::pauseMs);
        nowMs += MarqueeLabel::pauseMs;
        label.timerCallback();
    }

    // Moves the clock and lets the animator recompute the offset from it.
    void advance (double ms)
    {
        nowMs += ms;
        label.getAnimator().update();
    }
};

TEST_F (MarqueeFixture, TooWideNameScrollsFivePassesThenRests)
{
    label.setText ("A long sample name", juce::dontSendNotification);
    label.startScroll();

    // Every pass starts with its own pause.
    for (int pass = 0; pass < MarqueeLabel::maxPasses; ++pass)
    {
        SCOPED_TRACE (pass);
        endPause();
        ASSERT_TRUE (label.isScrolling());
        EXPECT_EQ (label.getOverflow(), 10);
        EXPECT_EQ (label.getScrollDistance(), 122);
        // 2074 ms for 122 px is 17 ms per pixel.
        EXPECT_DOUBLE_EQ (label.getAnimator().getDurationMs(), 2074.0);

        advance (1037.0); // half way: 61 px
        EXPECT_EQ (label.getScrollOffset(), 61);
        // At 2073 ms the pass is still running and the offset already reads the full 122.
        advance (1036.0);
        EXPECT_TRUE (label.isScrolling());
        EXPECT_EQ (label.getScrollOffset(), 122);
        // At 2074 ms the pass ends and the offset jumps back to 0.
        advance (1.0);
        EXPECT_FALSE (label.isScrolling());
        EXPECT_EQ (label.getScrollOffset(), 0);
    }

    // After maxPasses no timer is left, and the pass count and overflow are cleared.
    EXPECT_FALSE (label.isTimerRunning());
    EXPECT_EQ (label.getPassCount(), 0);
    EXPECT_EQ (label.getOverflow(), 0);
}

TEST_F (MarqueeFixture, NameThatFitsNeverScrolls)
{
    label.setText ("Short", juce::sendNotification); // a text change waits, then measures
    endPause();
    // 40 px fits in 100 px, so no pass starts and the timer is not rearmed.
    EXPECT_FALSE (label.isScrolling());
    EXPECT_FALSE (label.isTimerRunning());

    label.startScroll();
    endPause();
    EXPECT_FALSE (label.isScrolling());
    EXPECT_EQ (label.getScrollOffset(), 0);
}

TEST_F (MarqueeFixture, OpeningTheEditorStopsThePassAtOnce)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    label.addToDesktop (0); // the editor takes the keyboard focus
    label.setVisible (true);
    label.setEditable (true);
    label.setText ("A long sample name", juce::dontSendNotification);
    label.startScroll();
    endPause();
    advance (500.0);
    ASSERT_GT (label.getScrollOffset(), 0);

    // Opening the editor mid-pass must stop the pass and put the text back at offset 0.
    label.showEditor();
    EXPECT_FALSE (label.isScrolling());
    EXPECT_FALSE (label.isTimerRunning());
    EXPECT_EQ (label.getScrollOffset(), 0);

    label.hideEditor (true); // finishing the edit waits and scrolls again
    EXPECT_TRUE (label.isTimerRunning());
    label.removeFromDesktop();
}

TEST_F (MarqueeFixture, AnEarlyTimerKeepsThePauseToItsFullLength)
{
    label.setText ("A long sample name", juce::dontSendNotification);
    label.startScroll();
    // Fires the timer 300 ms before the pause is over. The label checks its clock, does not start,
    // and rearms for the remaining 300 ms.
    nowMs += MarqueeLabel::pauseMs - 300;
    label.timerCallback();
    EXPECT_FALSE (label.isScrolling());
    EXPECT_EQ (label.getTimerInterval(), 300);
    nowMs += 300;
    label.timerCallback();
    EXPECT_TRUE (label.isScrolling());
}

TEST_F (MarqueeFixture, StopScrollRestsAtTheStart)
{
    label.setText ("A long sample name", juce::dontSendNotification);
    label.startScroll();
    endPause();
    advance (300.0);
    label.stopScroll();
    EXPECT_FALSE (label.isScrolling());
    EXPECT_FALSE (label.isTimerRunning());
    EXPECT_EQ (label.getScrollOffset(), 0);
    // The scroll text is the name, the separator and the name again. After the full distance, the
    // second copy sits where the first began.
    EXPECT_EQ (label.getScrollText(), "A long sample name    A long sample name");
}

// The one real-time check: on screen, the pause ends and the display refresh
// moves the text.
TEST (MarqueeLabelRealTime, DisplayRefreshDrivesThePass)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    MarqueeLabel label;
    label.setText ("A name far too long for this little cell", juce::dontSendNotification);
    label.setBounds (0, 0, 80, 20);
    label.addToDesktop (0);
    label.setVisible (true);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    label.startScroll();
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return label.isScrolling(); },
                                  5000));
    // The pause may end up to 20 ms early on the millisecond counter.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - started, MarqueeLabel::pauseMs - 20.0);
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return label.getScrollOffset() > 0; },
                                  3000));
    label.removeFromDesktop();
}

// With the real font: a pass moves the text, and its end gives back the picture at rest.
TEST (MarqueeLabelDrawing, EndOfPassLooksLikeItsStart)
{
    padkit::LookAndFeel lf;
    test::ui::ScopedDefaultLookAndFeel installed (lf);

    double nowMs = 0.0;
    MarqueeLabel label ([&]
                        { return nowMs; });
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setText ("Kick drum with a very long name indeed", juce::dontSendNotification);
    label.setSize (120, 20);

    const auto atRest = test::ui::render (label);
    label.startScroll();
    nowMs += MarqueeLabel::pauseMs;
    label.timerCallback();
    ASSERT_TRUE (label.isScrolling());

    // 30% into the pass the picture must differ from the resting one.
    nowMs += label.getAnimator().getDurationMs() * 0.3;
    label.getAnimator().update();
    const auto during = test::ui::render (label);

    // Adding 70% of the duration less 1 ms lands 1 ms before the end.
    nowMs += label.getAnimator().getDurationMs() * 0.7 - 1.0; // the last frame of the pass
    label.getAnimator().update();
    const auto lastFrame = test::ui::render (label);

    EXPECT_FALSE (test::ui::sameImages (atRest, during));
    // The last frame is at most one pixel away from the start; compare after the next reset.
    EXPECT_LE (label.getScrollDistance() - label.getScrollOffset(), 1);
    // The final millisecond ends the pass. The offset resets, so the label must render exactly as
    // at rest.
    nowMs += 1.0;
    label.getAnimator().update();
    EXPECT_TRUE (test::ui::sameImages (atRest, test::ui::render (label)));

    const auto dir = test::ui::screenshotsDir ("marquee");
    test::ui::savePng (atRest, dir.getChildFile ("rest.png"));
    test::ui::savePng (during, dir.getChildFile ("during.png"));
    test::ui::savePng (lastFrame, dir.getChildFile ("last-frame.png"));
}
} // namespace
