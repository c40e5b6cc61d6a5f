#pragma once

#include <juce_events/juce_events.h>

namespace common
{
/** A timer for the application's delays (autosaves, drive rescans, how long a
    message stays up), with the interface of juce::Timer. It runs on the
    framework's timers, unless a ManualClock existed when it was made: then it
    fires only when that clock is moved on, so that a test can say "not before
    T, at T" without depending on how busy the machine is.

    Message thread only, like juce::Timer. */
class ClockTimer
{
public:
    ClockTimer();
    virtual ~ClockTimer();

    /** Starts (or restarts) the timer: it fires every intervalMs from now. */
    void startTimer (int intervalMs);
    void stopTimer();
    bool isTimerRunning() const noexcept { return intervalMs > 0; }

    virtual void timerCallback() = 0;

    /** Milliseconds on this timer's clock, for comparing against its firings. */
    double getClockMs() const;

    /** A clock that moves only when told. While it lives, every ClockTimer made
        takes its time from it; it must outlive them. */
    class ManualClock
    {
    public:
        ManualClock();
        ~ManualClock();

        /** Moves the time on, firing every timer that falls due in order,
            each at its own time. */
        void advance (int milliseconds);

        double now() const noexcept { return nowMs; }

    private:
        friend class ClockTimer;
        juce::Array<ClockTimer*> timers;
        double nowMs = 0.0;

        JUCE_DECLARE_NON_COPYABLE (ManualClock)
    };

private:
    struct FrameworkTimer : juce::Timer
    {
        explicit FrameworkTimer (ClockTimer& o)
            : owner (o)
        {
        }
        void timerCallback() override { owner.timerCallback(); }
        ClockTimer& owner;
    };

    FrameworkTimer frameworkTimer{ *this };
    ManualClock* manualClock = nullptr;
    int intervalMs = 0;
    double dueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (ClockTimer)
};
} // namespace common
