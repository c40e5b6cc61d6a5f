/*
 * Serves the editor's six menu commands to JUCE's command manager. getCommandInfo gives each one a
 * translated name, a menu category and keys, and perform carries it out. Export goes through the
 * mediator; Import, Backup and Restore open DialogHelper dialogs that use the long-command
 * factory. Undo and Redo call the mediator directly and are active only while it reports an action
 * name.
 */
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
    // Returning null ends the chain, so any command ID not handled here goes unanswered.
    return nullptr;
}

void PadkitCommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    // Each ID listed here needs a case in getCommandInfo and perform; otherwise it gets no name or
    // does nothing.
    commands.addArray ({ exportCommand, importCommand, backupCommand, restoreCommand, undoCommand, redoCommand });
}

void PadkitCommandTarget::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // Names are translated each time they are asked for, so menus follow the language.
    const char* name = nullptr;

    switch (commandID)
    {
        case undoCommand:
        {
            const auto action = mediator.getUndoName();
            result.setInfo (describeUndo (action), {}, TRANS ("Edit"), 0);
            // An empty name means there is nothing to undo: the item is greyed out, and
            // describeUndo falls back to plain "Undo".
            result.setActive (action.isNotEmpty());
            result.addDefaultKeypress ('z', juce::ModifierKeys::commandModifier);
            return;
        }
        case redoCommand:
        {
            const auto action = mediator.getRedoName();
            result.setInfo (describeRedo (action), {}, TRANS ("Edit"), 0);
            result.setActive (action.isNotEmpty());
            // Both keys desktop applications use for it.
            result.addDefaultKeypress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
            result.addDefaultKeypress ('y', juce::ModifierKeys::commandModifier);
            return;
        }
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
        // Unknown IDs return before any name is set and leave result untouched.
        default:
            return;
    }

    // name is non-null here, because only the four File cases reach this line and each of them
    // sets it.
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
        case undoCommand:
            mediator.undo();
            // The undo and redo names have just changed, so the manager must ask for the command
            // info again to refresh the item text and enabled state.
            commandManager.commandStatusChanged();
            return true;
        case redoCommand:
            mediator.redo();
            commandManager.commandStatusChanged();
            return true;
        // False tells the manager that the command was not performed.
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

void PadkitCommandTarget::addPadkitEditMenu (juce::PopupMenu& menu, juce::ApplicationCommandManager& commandManager)
{
    menu.addCommandItem (&commandManager, undoCommand);
    menu.addCommandItem (&commandManager, redoCommand);
}

juce::String PadkitCommandTarget::describeUndo (const juce::String& actionName)
{
    // Worked example: an empty name gives "Undo". "Trim" puts the separately translated action
    // name into the translated template, giving Undo "Trim" when no translation exists.
    return actionName.isEmpty() ? TRANS ("Undo") : TRANS ("Undo \"{action}\"").replace ("{action}", juce::translate (actionName));
}

juce::String PadkitCommandTarget::describeRedo (const juce::String& actionName)
{
    return actionName.isEmpty() ? TRANS ("Redo") : TRANS ("Redo \"{action}\"").replace ("{action}", juce::translate (actionName));
}
} // namespace padkit
