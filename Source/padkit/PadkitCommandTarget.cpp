#include "padkit/PadkitCommandTarget.h"

#include "padkit/ui/DialogHelper.h"

namespace padkit
{
PadkitCommandTarget::PadkitCommandTarget (juce::ApplicationCommandManager& commandManagerIn, padkit::service::IPadkitDataMediator& mediatorIn, padkit::ui::ILongCommandFactory& longCommandsIn)
    : commandManager (commandManagerIn)
    , mediator (mediatorIn)
    , longCommands (longCommandsIn)
{
}

juce::ApplicationCommandTarget* PadkitCommandTarget::getNextCommandTarget()
{
    return nullptr;
}

void PadkitCommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({ exportCommand, importCommand, backupCommand, restoreCommand });
}

void PadkitCommandTarget::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // Names are translated each time they are asked for, so menus follow the language.
    const char* name = nullptr;

    switch (commandID)
    {
        case exportCommand:
            name = "Export";
            break;
        case importCommand:
            name = "Import";
            break;
        case backupCommand:
            name = "Backup";
            break;
        case restoreCommand:
            name = "Restore";
            break;
        default:
            return;
    }

    result.setInfo (juce::translate (name), {}, TRANS ("File"), 0);
    // Key code 0 is produced by no key: the commands have no shortcut.
    result.addDefaultKeypress (0, juce::ModifierKeys::noModifiers);
}

bool PadkitCommandTarget::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
        case exportCommand:
            mediator.showExportDialog();
            return true;
        case importCommand:
            padkit::ui::DialogHelper::showImportDialog (longCommands);
            return true;
        case backupCommand:
            padkit::ui::DialogHelper::showBackupDialog (longCommands);
            return true;
        case restoreCommand:
            padkit::ui::DialogHelper::showRestoreDialog (longCommands);
            return true;
        default:
            return false;
    }
}

void PadkitCommandTarget::addPadkitFileMenu (juce::PopupMenu& menu, juce::ApplicationCommandManager& commandManager)
{
    menu.addCommandItem (&commandManager, exportCommand);
    menu.addCommandItem (&commandManager, importCommand);
    menu.addSeparator();
    menu.addCommandItem (&commandManager, backupCommand);
    menu.addCommandItem (&commandManager, restoreCommand);
}
} // namespace padkit
