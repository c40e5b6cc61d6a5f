#pragma once

#include "padkit/dataset/DataSetErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::dataset
{
/** Progress and cancellation of a long data-set operation. The application
    passes its progress window; the command-line tool its own console version. */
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

/** Reports to a progress window; with no window nothing is reported and
    nothing is ever cancelled. */
class WindowTaskProgress final : public TaskProgress
{
public:
    explicit WindowTaskProgress (juce::ThreadWithProgressWindow* w) noexcept
        : window (w)
    {
    }

    bool shouldCancel() override { return window != nullptr && window->threadShouldExit(); }

    void setProgress (double proportion) override
    {
        if (window != nullptr)
            window->setProgress (proportion);
    }

private:
    juce::ThreadWithProgressWindow* window;
};
} // namespace padkit::dataset
