#pragma once

#include "padkit/dataset/TaskProgress.h"

namespace cli
{
/** A text progress bar on standard error when it is a terminal (standard
    output carries only results, so it can be piped or parsed); a long
    operation stops when the user presses Ctrl+C (see ScopedInterruptHandler). */
class ConsoleProgress final : public padkit::dataset::TaskProgress
{
public:
    explicit ConsoleProgress (juce::String labelToShow);
    ~ConsoleProgress() override;

    bool shouldCancel() override;
    void setProgress (double proportion) override;

private:
    juce::String label;
    bool isTerminal;
    int lastPercent = -1;

    JUCE_DECLARE_NON_COPYABLE (ConsoleProgress)
};
} // namespace cli
