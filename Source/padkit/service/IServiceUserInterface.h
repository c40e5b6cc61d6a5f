#pragma once

#include "padkit/ui/MessageType.h"

#include <juce_core/juce_core.h>

namespace padkit::service
{
/** What the service asks of the one who shows it to the user. The editor
    answers with its message bubble and dialogs (padkit::ui::EditorUserInterface),
    the command-line tool with its terminal. The service depends only on this
    interface, never on a window. */
class IServiceUserInterface
{
public:
    virtual ~IServiceUserInterface() = default;

    /** Shows the translated message of an error or a warning; subject names
        what it concerns (a file, the banks over a limit) and is empty where
        the message says it all. Any thread. */
    virtual void showMessage (const juce::String& message, const juce::String& subject, padkit::ui::MessageType type) = 0;

    /** Lets the user choose the drive to export the device set to; the export
        starts once a drive was chosen. False where no drive can be chosen
        here. Message thread. */
    virtual bool showExportDriveSelection() = 0;
};
} // namespace padkit::service
