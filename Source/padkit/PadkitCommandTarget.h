#pragma once

#include "padkit/service/IPadkitDataMediator.h"
#include "padkit/ui/ILongCommandFactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit
{
/** Answers the editor's own menu commands: the four long commands of the File
    menu, and Undo and Redo of the Edit menu. It is the last target in the chain. */
class PadkitCommandTarget : public juce::ApplicationCommandTarget
{
public:
    enum CommandIDs
    {
        exportCommand = 1,
        importCommand = 2,
        backupCommand = 3,
        restoreCommand = 4,
        undoCommand = 11,
        redoCommand = 12
    };

    /** Export asks the mediator (which checks the banks first); the other
        three start their dialogs with the commands of longCommands. */
    PadkitCommandTarget (juce::ApplicationCommandManager& commandManager, padkit::service::IPadkitDataMediator& mediator, padkit::ui::ILongCommandFactory& longCommands);

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    /** Export, Import, a separator, Backup, Restore. */
    static void addPadkitFileMenu (juce::PopupMenu& menu, juce::ApplicationCommandManager& commandManager);

    /** Undo, Redo. */
    static void addPadkitEditMenu (juce::PopupMenu& menu, juce::ApplicationCommandManager& commandManager);

    /** "Undo "Trim"", translated; plain "Undo" when there is nothing to undo. */
    static juce::String describeUndo (const juce::String& actionName);
    static juce::String describeRedo (const juce::String& actionName);

private:
    juce::ApplicationCommandManager& commandManager;
    padkit::service::IPadkitDataMediator& mediator;
    padkit::ui::ILongCommandFactory& longCommands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadkitCommandTarget)
};
} // namespace padkit
