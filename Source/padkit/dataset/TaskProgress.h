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

/** What an operation reports to when its caller passed no progress: nothing
    is reported and nothing is ever cancelled. */
class SilentTaskProgress final : public TaskProgress
{
public:
    bool shouldCancel() override { return false; }
    void setProgress (double) override {}
};
} // namespace padkit::dataset
