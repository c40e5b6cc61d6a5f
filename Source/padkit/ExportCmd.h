#pragma once

#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
class ExportCmd : public PadkitMenuCommand
{
public:
    ExportCmd (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& fileIn, juce::ThreadWithProgressWindow* windowIn)
        : PadkitMenuCommand (mediatorIn, fileIn, windowIn, "Export failed.")
    {
    }

private:
    bool run (padkit::service::IPadkitDataMediator& m, const juce::File& f, juce::ThreadWithProgressWindow* w) override
    {
        return m.exportBanks (f, w);
    }
};
} // namespace padkit
