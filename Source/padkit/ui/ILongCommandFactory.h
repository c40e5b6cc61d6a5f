#pragma once

#include "padkit/IPadkitCommand.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace padkit::dataset
{
class TaskProgress;
}

namespace padkit::ui
{
/** Makes the command objects of the four long operations that the dialogs
    start behind a progress window. The dialogs own the windows; the editor
    supplies the commands (padkit::LongCommandFactory), so the dialogs never
    name the service or a command class.

    A command reports to the progress it is made with and throws when its
    operation failed (the failure has been reported by then). Made and executed
    on the command thread. */
class ILongCommandFactory
{
public:
    virtual ~ILongCommandFactory() = default;

    virtual std::unique_ptr<padkit::IPadkitCommand> createBackupCommand (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) = 0;
    virtual std::unique_ptr<padkit::IPadkitCommand> createRestoreCommand (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) = 0;
    virtual std::unique_ptr<padkit::IPadkitCommand> createImportCommand (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) = 0;
    virtual std::unique_ptr<padkit::IPadkitCommand> createExportCommand (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) = 0;
};
} // namespace padkit::ui
