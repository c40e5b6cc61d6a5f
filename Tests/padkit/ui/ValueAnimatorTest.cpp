/*
 * Drives a ValueAnimator with a clock that the fixture sets by hand, so each test decides exactly
 * how much time every frame sees. The fixture records every value the animator reports and counts
 * its completions. The tests then check the reported progress, the easing curve, restarting,
 * stopping, chaining the next run from the completion callback, and a run of zero length.
 */
#include "padkit/ui/ValueAnimator.h"

#include <gtest/gtest.h>

namespace
{
using padkit::ui::ValueAnimator;

struct AnimatorFixture : ::testing::Test
{
    juce::Component driver;
    double nowMs = 1000.0;
    // Gives the animator nowMs as its clock. A frame therefore sees whatever time the test has
    // set, with no real time passing.
    ValueAnimator animator{ driver, [this]
                            { return nowMs; } };
    std::vector<float> values;
    int completions = 0;

    void SetUp() override
    {
        animator.onValueChanged = [this] (float v)
        { values.push_back (v); };
        animator.onComplete = [this]
        { ++completions; };
    }

    // Moves the clock first and then runs one frame. The animator must see the new time when
    // update() runs.
    void advance (double ms)
    {
        nowMs += ms;
        animator.update();
    }
};

TEST_F (AnimatorFixture, LinearRunReportsProgressAndCompletesOnce)
{
    animator.setDurationMs (200.0);
    animator.start();
    ASSERT_TRUE (animator.isRunning());

    // The five expected values come from start(), which reports 0, and from the frames at 50, 100,
    // 199 and 200 ms. The frame at 199 ms gives 199/200 = 0.995. The frame at 200 ms gives 1 and
    // completes.
    advance (50.0);
    advance (50.0);
    advance (99.0);
    EXPECT_EQ (completions, 0);
    advance (1.0);
    advance (500.0); // after the end nothing more is reported

    ASSERT_EQ (values.size(), 5u);
    EXPECT_FLOAT_EQ (values[0], 0.0f);
    EXPECT_FLOAT_EQ (values[1], 0.25f);
    EXPECT_FLOAT_EQ (values[2], 0.5f);
    EXPECT_FLOAT_EQ (values[3], 0.995f);
    EXPECT_FLOAT_EQ (values[4], 1.0f);
    EXPECT_EQ (completions, 1);
    EXPECT_FALSE (animator.isRunning());
}

TEST_F (AnimatorFixture, LateFrameJumpsToTheEnd)
{
    animator.setDurationMs (100.0);
    animator.start();
    // A single frame ten times past the end must still report exactly 1 and complete once.
    advance (1000.0);
    EXPECT_FLOAT_EQ (values.back(), 1.0f);
    EXPECT_EQ (completions, 1);
}

TEST_F (AnimatorFixture, InOutCubicEasing)
{
    using E = ValueAnimator::Easing;
    EXPECT_FLOAT_EQ (ValueAnimator::applyEasing (E::easeInOutCubic, 0.0), 0.0f);
    // Below one half the curve is 4t³, so 4 · 0.25³ = 0.0625. The upper half mirrors it, so 0.75
    // gives 1 − 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ (ValueAnimator::applyEasing (E::easeInOutCubic, 0.25), 0.0625f);
    EXPECT_FLOAT_EQ (ValueAnimator::applyEasing (E::easeInOutCubic, 0.5), 0.5f);
    EXPECT_FLOAT_EQ (ValueAnimator::applyEasing (E::easeInOutCubic, 0.75), 0.9375f);
    EXPECT_FLOAT_EQ (ValueAnimator::applyEasing (E::easeInOutCubic, 1.0), 1.0f);
    EXPECT_FLOAT_EQ (ValueAnimator::applyEasing (E::linear, 0.3), 0.3f);

    animator.setEasing (E::easeInOutCubic);
    animator.setDurationMs (400.0);
    animator.start();
    // 100 ms of a 400 ms run is progress 0.25, which the curve turns into 0.0625.
    advance (100.0);
    EXPECT_FLOAT_EQ (values.back(), 0.0625f);
}

TEST_F (AnimatorFixture, RestartBeginsAgainAndStopSkipsCompletion)
{
    animator.setDurationMs (100.0);
    animator.start();
    advance (80.0);
    animator.start(); // restart: a full run from here
    advance (80.0);
    EXPECT_EQ (completions, 0);
    // The restart at 80 ms measures from there. The second 80 ms is therefore 80/100 = 0.8, not
    // 1.6, and nothing completes.
    EXPECT_NEAR (animator.getProgress(), 0.8, 1e-9);

    animator.stop();
    advance (100.0);
    EXPECT_EQ (completions, 0);
    EXPECT_FALSE (animator.isRunning());
}

TEST_F (AnimatorFixture, CompletionMayStartTheNextRun)
{
    animator.setDurationMs (100.0);
    animator.onComplete = [this]
    {
        // Runs end at the first three frames. The third completion does not restart, so frames
        // four and five report nothing.
        if (++completions < 3)
            animator.start();
    };
    animator.start();
    for (int i = 0; i < 5; ++i)
        advance (100.0);
    EXPECT_EQ (completions, 3);
    EXPECT_FALSE (animator.isRunning());
}

TEST_F (AnimatorFixture, ZeroDurationCompletesAtTheFirstFrame)
{
    // No duration is set, so this run has the animator's default duration. A frame with no time
    // passed must already deliver 1.
    animator.start();
    advance (0.0);
    EXPECT_EQ (completions, 1);
    EXPECT_FLOAT_EQ (values.back(), 1.0f);
}
} // namespace
