#pragma once

#include "common/UsageLogger.h"
#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
/** Saves the whole data set into a package. */
class BackupCmd : public PadkitMenuCommand<&padkit::service::IPadkitDataMediator::backupDataSet>
{
public:
    BackupCmd (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& file, juce::ThreadWithProgressWindow* window)
        : PadkitMenuCommand (mediatorIn, file, window, "Backup failed.", &common::UsageLogger::countMenuBackup)
    {
    }
};
} // namespace padkit
