#pragma once

#include "padkit/dataset/TaskProgress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::ui
{
/** Reports a long operation to a progress window; with no window nothing is
    reported and nothing is ever cancelled. */
class WindowTaskProgress final : public padkit::dataset::TaskProgress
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
} // namespace padkit::ui
