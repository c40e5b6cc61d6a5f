#pragma once

#include "common/UsageLogger.h"
#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
/** Saves the whole data set into a package. */
class BackupCmd : public PadkitMenuCommand<&padkit::service::IPadkitDataMediator::backupDataSet>
{
public:
    BackupCmd (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& file, padkit::dataset::TaskProgress* progress)
        : PadkitMenuCommand (mediatorIn, file, progress, "Backup failed.", &common::UsageLogger::countMenuBackup)
    {
    }
};
} // namespace padkit
