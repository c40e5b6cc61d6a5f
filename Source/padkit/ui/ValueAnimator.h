#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace padkit::ui
{
/** A value that runs from 0 to 1 over a set duration, eased, advanced on every
    display refresh of a component.

    This is the one home of the application's animation: it stands in for the
    animator classes of later framework versions (an animator built with an
    easing, a duration, a value callback and a completion callback, driven by
    an updater on the display refresh), so moving to them touches this file
    alone.

    The clock is injectable so that tests can step time instead of waiting;
    update() is what the display refresh calls and may be called directly.
    Message thread only.
*/
class ValueAnimator
{
public:
    enum class Easing
    {
        linear,
        easeInOutCubic
    };

    /** Milliseconds on any monotonic scale. */
    using Clock = std::function<double()>;

    /** The high-resolution system clock. */
    static Clock systemClock();

    /** Attaches to the display refresh of the given component, which must
        outlive the animator. A null clock means the system clock. */
    explicit ValueAnimator (juce::Component& driver, Clock clock = {});
    ~ValueAnimator();

    void setDurationMs (double newDurationMs) noexcept;
    double getDurationMs() const noexcept { return durationMs; }

    void setEasing (Easing newEasing) noexcept { easing = newEasing; }
    Easing getEasing() const noexcept { return easing; }

    /** Called with the eased value, 0 to 1, on every update while running. */
    std::function<void (float)> onValueChanged;

    /** Called once when a run reaches its end (not when it is stopped). */
    std::function<void()> onComplete;

    /** Starts a run from 0, abandoning a run in progress (a restart). */
    void start();

    /** Stops the run where it stands, without the completion callback. */
    void stop() noexcept;

    bool isRunning() const noexcept { return running; }

    /** The raw progress of the current or last run, 0 to 1, before easing. */
    double getProgress() const noexcept { return progress; }

    /** Advances to the clock's present time; reports the value and, at the end
        of the run, completion. Does nothing while stopped. */
    void update();

    static float applyEasing (Easing easing, double progress) noexcept;

    /** The animator's clock, in milliseconds. */
    double now() const { return clock(); }

private:
    Clock clock;
    juce::VBlankAttachment frameAttachment;
    double durationMs = 0.0;
    double startTimeMs = 0.0;
    double progress = 0.0;
    Easing easing = Easing::linear;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueAnimator)
};
} // namespace padkit::ui
