#include "common/ClockTimer.h"

namespace common
{
namespace
{
    ClockTimer::ManualClock* currentManualClock = nullptr;
}

ClockTimer::ClockTimer()
    : manualClock (currentManualClock)
{
    if (manualClock != nullptr)
        manualClock->timers.add (this);
}

ClockTimer::~ClockTimer()
{
    frameworkTimer.stopTimer();

    if (manualClock != nullptr)
        manualClock->timers.removeFirstMatchingValue (this);
}

void ClockTimer::startTimer (int newIntervalMs)
{
    intervalMs = juce::jmax (1, newIntervalMs);

    if (manualClock != nullptr)
        dueMs = manualClock->now() + intervalMs;
    else
        frameworkTimer.startTimer (intervalMs);
}

void ClockTimer::stopTimer()
{
    intervalMs = 0;
    frameworkTimer.stopTimer();
}

double ClockTimer::getClockMs() const
{
    return manualClock != nullptr ? manualClock->now() : juce::Time::getMillisecondCounterHiRes();
}

//==============================================================================
ClockTimer::ManualClock::ManualClock()
{
    jassert (currentManualClock == nullptr);
    currentManualClock = this;
}

ClockTimer::ManualClock::~ManualClock()
{
    // Timers that outlive the clock stop rather than point at it.
    for (auto* timer : timers)
    {
        timer->stopTimer();
        timer->manualClock = nullptr;
    }

    currentManualClock = nullptr;
}

void ClockTimer::ManualClock::advance (int milliseconds)
{
    const auto end = nowMs + juce::jmax (0, milliseconds);

    // One firing at a time, earliest first: a callback may start, stop or
    // delete timers, so the list is searched afresh each time.
    for (;;)
    {
        ClockTimer* next = nullptr;

        for (auto* timer : timers)
            if (timer->isTimerRunning() && timer->dueMs <= end && (next == nullptr || timer->dueMs < next->dueMs))
                next = timer;

        if (next == nullptr)
            break;

        nowMs = next->dueMs;
        next->dueMs += next->intervalMs;
        next->timerCallback();
    }

    nowMs = end;
}
} // namespace common
