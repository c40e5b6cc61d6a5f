/*
 * Builds each long command on the one mediator given at construction. Every call returns a new
 * command owned by the caller, which carries the file and progress object it was made with.
 */
#include "padkit/LongCommandFactory.h"

#include "padkit/BackupCmd.h"
#include "padkit/ExportCmd.h"
#include "padkit/ImportCmd.h"
#include "padkit/RestoreCmd.h"

namespace padkit
{
LongCommandFactory::LongCommandFactory (padkit::service::IPadkitDataMediator& mediatorIn)
    : mediator (mediatorIn)
{
}

std::unique_ptr<IPadkitCommand> LongCommandFactory::createBackupCommand (const juce::File& zipFile, padkit::dataset::TaskProgress* progress)
{
    // Backup and restore take a zip file; import and export take a drive root.
    return std::make_unique<BackupCmd> (mediator, zipFile, progress);
}

std::unique_ptr<IPadkitCommand> LongCommandFactory::createRestoreCommand (const juce::File& zipFile, padkit::dataset::TaskProgress* progress)
{
    return std::make_unique<RestoreCmd> (mediator, zipFile, progress);
}

// Nothing runs here: the command acts only when it is executed.
std::unique_ptr<IPadkitCommand> LongCommandFactory::createImportCommand (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress)
{
    return std::make_unique<ImportCmd> (mediator, driveRoot, progress);
}

std::unique_ptr<IPadkitCommand> LongCommandFactory::createExportCommand (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress)
{
    return std::make_unique<ExportCmd> (mediator, driveRoot, progress);
}
} // namespace padkit
