#pragma once

#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
class BackupCmd : public PadkitMenuCommand
{
public:
    BackupCmd (padkit::service::IPadkitDataMediator& mediator, const juce::File& file, juce::ThreadWithProgressWindow* window)
        : PadkitMenuCommand (mediator, file, window, "Backup failed.")
    {
    }

private:
    bool run (padkit::service::IPadkitDataMediator& m, const juce::File& f, juce::ThreadWithProgressWindow* w) override
    {
        return m.backupDataSet (f, w);
    }
};
} // namespace padkit
