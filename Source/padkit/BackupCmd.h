#pragma once

#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
class BackupCmd : public PadkitMenuCommand
{
public:
    BackupCmd (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& fileIn, juce::ThreadWithProgressWindow* windowIn)
        : PadkitMenuCommand (mediatorIn, fileIn, windowIn, "Backup failed.")
    {
    }

private:
    bool run (padkit::service::IPadkitDataMediator& m, const juce::File& f, juce::ThreadWithProgressWindow* w) override
    {
        return m.backupDataSet (f, w);
    }
};
} // namespace padkit
