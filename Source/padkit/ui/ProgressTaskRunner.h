#pragma once

#include "padkit/service/BackgroundTaskRunner.h"

namespace padkit::ui
{
/** The editor's way of running the service's background work: on the long
    command thread behind the cancellable progress window, like an export.
    Message thread. */
class ProgressTaskRunner final : public padkit::service::BackgroundTaskRunner
{
public:
    ProgressTaskRunner() = default;

    bool run (const juce::String& title,
              std::function<void (padkit::dataset::TaskProgress&)> work,
              std::function<void()> whenDone) override;

private:
    JUCE_DECLARE_NON_COPYABLE (ProgressTaskRunner)
};
} // namespace padkit::ui
