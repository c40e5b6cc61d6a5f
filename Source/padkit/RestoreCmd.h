#pragma once

#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
class RestoreCmd : public PadkitMenuCommand
{
public:
    RestoreCmd (padkit::service::IPadkitDataMediator& mediator, const juce::File& file, juce::ThreadWithProgressWindow* window)
        : PadkitMenuCommand (mediator, file, window, "Restore failed.")
    {
    }

private:
    bool run (padkit::service::IPadkitDataMediator& m, const juce::File& f, juce::ThreadWithProgressWindow* w) override
    {
        return m.restoreDataSet (f, w);
    }
};
} // namespace padkit
