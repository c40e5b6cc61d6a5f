#pragma once

#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
class RestoreCmd : public PadkitMenuCommand
{
public:
    RestoreCmd (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& fileIn, juce::ThreadWithProgressWindow* windowIn)
        : PadkitMenuCommand (mediatorIn, fileIn, windowIn, "Restore failed.")
    {
    }

private:
    bool run (padkit::service::IPadkitDataMediator& m, const juce::File& f, juce::ThreadWithProgressWindow* w) override
    {
        return m.restoreDataSet (f, w);
    }
};
} // namespace padkit
