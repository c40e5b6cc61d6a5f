#pragma once

#include "padkit/dataset/DataSetErrors.h"

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Progress and cancellation of a long data-set operation. The application
    passes its progress window (padkit::ui::WindowTaskProgress); the
    command-line tool its own console version. */
class TaskProgress
{
public:
    virtual ~TaskProgress() = default;

    virtual bool shouldCancel() = 0;
    virtual void setProgress (double proportion) = 0;

    /** Ends the running operation with the cancelled text when asked to stop. */
    void throwIfCancelled()
    {
        if (shouldCancel())
            DataSetFailure::raise (ErrorCancelled);
    }
};

/** Passes progress on to another one, scaled into its range from 0 to share:
    for the first part of an operation that has more to do afterwards. */
class ScaledTaskProgress final : public TaskProgress
{
public:
    ScaledTaskProgress (TaskProgress& target, double shareOfTarget) noexcept
        : owner (target)
        , share (shareOfTarget)
    {
    }

    bool shouldCancel() override { return owner.shouldCancel(); }
    void setProgress (double proportion) override { owner.setProgress (proportion * share); }

private:
    TaskProgress& owner;
    double share;
};

/** What an operation reports to when its caller passed no progress: nothing
    is reported and nothing is ever cancelled. */
class SilentTaskProgress final : public TaskProgress
{
public:
    bool shouldCancel() override { return false; }
    void setProgress (double) override {}
};
} // namespace padkit::dataset
