#pragma once

#include "padkit/service/IServiceUserInterface.h"

namespace padkit::ui
{
class ILongCommandFactory;
class MessageManager;

/** The editor's answer to the service: messages become bubbles of the
    MessageManager, the export's drive selection is DialogHelper's, and the
    export it starts runs behind DialogHelper's progress window. */
class EditorUserInterface final : public padkit::service::IServiceUserInterface
{
public:
    /** The message manager may be null (nothing is shown then); both must
        outlive this object. */
    EditorUserInterface (MessageManager* messageManager, ILongCommandFactory& commands);

    void showMessage (const juce::String& message, const juce::String& subject, MessageType type) override;
    bool showExportDriveSelection() override;

private:
    MessageManager* const messageManager;
    ILongCommandFactory& commands;

    JUCE_DECLARE_NON_COPYABLE (EditorUserInterface)
};
} // namespace padkit::ui
