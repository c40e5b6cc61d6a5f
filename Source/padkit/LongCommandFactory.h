/*
 * Lets the UI create long commands through ILongCommandFactory without seeing the mediator; this
 * factory holds a reference to it and hands it to each command it builds.
 */
#pragma once

#include "padkit/service/IPadkitDataMediator.h"
#include "padkit/ui/ILongCommandFactory.h"

namespace padkit
{
/** The editor's long commands: BackupCmd, RestoreCmd, ImportCmd and ExportCmd
    on the editor's data mediator. */
class LongCommandFactory final : public padkit::ui::ILongCommandFactory
{
public:
    // The mediator must outlive the factory, since the factory keeps only a reference to it.
    explicit LongCommandFactory (padkit::service::IPadkitDataMediator& mediator);

    std::unique_ptr<padkit::IPadkitCommand> createBackupCommand (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) override;
    std::unique_ptr<padkit::IPadkitCommand> createRestoreCommand (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) override;
    std::unique_ptr<padkit::IPadkitCommand> createImportCommand (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) override;
    std::unique_ptr<padkit::IPadkitCommand> createExportCommand (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) override;

private:
    padkit::service::IPadkitDataMediator& mediator;

    JUCE_DECLARE_NON_COPYABLE (LongCommandFactory)
};
} // namespace padkit
