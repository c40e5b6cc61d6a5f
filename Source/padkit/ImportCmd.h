#pragma once

#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
class ImportCmd : public PadkitMenuCommand
{
public:
    ImportCmd (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& fileIn, juce::ThreadWithProgressWindow* windowIn)
        : PadkitMenuCommand (mediatorIn, fileIn, windowIn, "Import failed.")
    {
    }

private:
    bool run (padkit::service::IPadkitDataMediator& m, const juce::File& f, juce::ThreadWithProgressWindow* w) override
    {
        return m.importBanks (f, w);
    }
};
} // namespace padkit
