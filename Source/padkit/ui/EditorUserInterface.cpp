#include "padkit/ui/EditorUserInterface.h"

#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/MessageManager.h"

namespace padkit::ui
{
EditorUserInterface::EditorUserInterface (MessageManager* messageManagerIn, ILongCommandFactory& commandsIn)
    : messageManager (messageManagerIn)
    , commands (commandsIn)
{
}

void EditorUserInterface::showMessage (const juce::String& message, const juce::String& subject, MessageType type)
{
    if (messageManager == nullptr)
        return;

    // The message strip shows one line: what the error concerns comes first,
    // so it is the part that stays visible when a long text wraps.
    messageManager->add (subject.isEmpty() ? message : subject + "  " + message, type);
}

bool EditorUserInterface::showExportDriveSelection()
{
    DialogHelper::showExportDialog (commands);
    return true;
}
} // namespace padkit::ui
