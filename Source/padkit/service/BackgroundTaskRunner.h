#pragma once

#include "padkit/dataset/TaskProgress.h"

#include <functional>

namespace padkit::service
{
/** Runs work that takes a while (a multi-file drop's conversions) away from
    the message thread, with whatever progress display the host has.

    The editor answers with a cancellable progress window; without a runner
    the service runs the work at once on the calling thread (the command-line
    tool, tests). */
class BackgroundTaskRunner
{
public:
    virtual ~BackgroundTaskRunner() = default;

    /** Called on the message thread. work runs on another thread and reports
        to the progress it is given; whenDone then runs on the message thread,
        also after a cancellation. Returns false, running neither, when the
        host cannot start it now (another long command is running). */
    virtual bool run (const juce::String& title,
                      std::function<void (padkit::dataset::TaskProgress&)> work,
                      std::function<void()> whenDone) = 0;
};
} // namespace padkit::service
