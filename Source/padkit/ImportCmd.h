#pragma once

#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
class ImportCmd : public PadkitMenuCommand
{
public:
    ImportCmd (padkit::service::IPadkitDataMediator& mediator, const juce::File& file, juce::ThreadWithProgressWindow* window)
        : PadkitMenuCommand (mediator, file, window, "Import failed.")
    {
    }

private:
    bool run (padkit::service::IPadkitDataMediator& m, const juce::File& f, juce::ThreadWithProgressWindow* w) override
    {
        return m.importBanks (f, w);
    }
};
} // namespace padkit
