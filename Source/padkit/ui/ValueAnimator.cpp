/*
 * Produces an eased 0..1 value over a duration, read from an injectable clock. A callback attached
 * to the driver component calls update. start stamps the start time and reports the eased 0. Each
 * update divides elapsed time by the duration, clamps the result, and reports the eased value. At
 * 1 the run stops and onComplete fires.
 */
#include "padkit/ui/ValueAnimator.h"

namespace padkit::ui
{
ValueAnimator::Clock ValueAnimator::systemClock()
{
    return []
    { return juce::Time::getMillisecondCounterHiRes(); };
}

ValueAnimator::ValueAnimator (juce::Component& driver, Clock clockToUse)
    : clock (clockToUse != nullptr ? std::move (clockToUse) : systemClock())
    , frameAttachment (&driver, [this]
                       { update(); })
{
}

ValueAnimator::~ValueAnimator() = default;

void ValueAnimator::setDurationMs (double newDurationMs) noexcept
{
    // Negative durations become 0, which makes the next update finish at once.
    durationMs = juce::jmax (0.0, newDurationMs);
}

void ValueAnimator::start()
{
    startTimeMs = clock();
    progress = 0.0;
    running = true;

    if (onValueChanged != nullptr)
        onValueChanged (applyEasing (easing, 0.0));
}

void ValueAnimator::stop() noexcept
{
    running = false;
}

void ValueAnimator::update()
{
    if (! running)
        return;

    const auto elapsed = clock() - startTimeMs;
    // 300 ms with 150 elapsed gives 0.5; a zero duration jumps straight to 1.
    progress = durationMs > 0.0 ? juce::jlimit (0.0, 1.0, elapsed / durationMs) : 1.0;

    if (progress >= 1.0)
        running = false; // before the callbacks, which may start the next run

    if (onValueChanged != nullptr)
        onValueChanged (applyEasing (easing, progress));

    // If onValueChanged called start, running is true again and this run's onComplete is skipped.
    if (! running && progress >= 1.0 && onComplete != nullptr)
        onComplete();
}

float ValueAnimator::applyEasing (Easing e, double p) noexcept
{
    p = juce::jlimit (0.0, 1.0, p);

    switch (e)
    {
        case Easing::easeInOutCubic:
            // Eased values: 0.25 gives 4·0.015625 = 0.0625, and 0.75 gives 1 − 0.5³/2 = 0.9375,
            // symmetric about 0.5.
            return (float) (p < 0.5 ? 4.0 * p * p * p
                                    : 1.0 - std::pow (-2.0 * p + 2.0, 3.0) / 2.0);
        case Easing::linear:
            break;
    }

    return (float) p;
}
} // namespace padkit::ui
