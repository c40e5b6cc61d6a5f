#pragma once

#include "common/RemovableVolumeList.h"
#include "padkit/ui/MessageBoxIconTypeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace padkit::ui
{
class ILongCommandFactory;

/** Every modal dialog of the editor. Each function builds its window, puts it
    into its modal state and returns at once; the caller's action runs later
    from the window's callback on the message thread.

    At most one of these alerts exists at a time: a new one destroys the one
    before. At most one long command (export, import, backup, restore) runs at
    a time; a request for another while one runs is ignored.

    Message thread only, except showCommandCompleteDialog(). */
class DialogHelper
{
public:
    class CommandThread;

    DialogHelper() = delete;

    static void showYesNoBox (const juce::String& title, const juce::String& message, std::function<void()> onYes, bool highlightYes);

    static void showBankDeleteConfirmation (juce::String name, std::function<void()> onYes);
    static void showBankCollectionDeleteConfirmation (juce::String name, std::function<void()> onYes);
    static void showSlotDeleteConfirmation (juce::String name, std::function<void()> onYes);
    static void showBankOverwriteConfirmation (std::function<void()> onYes);
    static void showSlotOverwriteConfirmation (std::function<void()> onYes);
    static void showSlotDetailBpmApplyConfirmation (double bpm, std::function<void()> onYes);

    static void showBankCollectionOverwriteOrSaveAs (std::function<void()> onOverwrite, juce::String name, std::function<bool (const juce::String&)> isNameAccepted);
    static void showBankCollectionSaveAsDialog (juce::String name, std::function<bool (const juce::String&)> isNameAccepted);
    static void showSaveAsDialog (const juce::String& initialText, std::function<bool (const juce::String&)> isNameAccepted, int maxLength);

    /** Asks for the BPM a loop needs; suggestedBpm, when given, is filled in
        and selected, so that Return takes it and typing replaces it. */
    static void showSlotDetailBpmInputDialog (std::function<bool (const juce::String&)> isBpmAccepted, const juce::String& suggestedBpm = {});
    static void showBpmInputDialog (std::function<bool (const juce::String&)> isBpmAccepted, const juce::String& suggestedBpm = {});

    /** The removable drives to pick from, or where there is none how to get
        one; either way "Choose a folder..." takes any folder instead. */
    static void showDriveSelectionDialog (const juce::String& title, std::function<void (juce::File)> onDrive);

    /** A folder chooser whose choice stands for a drive's root (see
        DeviceLayout::getRootForChosenFolder). */
    static void showDeviceFolderChooser (const juce::String& title, std::function<void (juce::File)> onDrive);

    /** The modal result of the drive dialogs' "Choose a folder..." button. */
    static constexpr int chooseFolderResult = 2;

    static void showExportDialog (ILongCommandFactory& commands);
    static void showImportDialog (ILongCommandFactory& commands);
    static void showBackupDialog (ILongCommandFactory& commands);
    static void showRestoreDialog (ILongCommandFactory& commands);

    /** Called on the command thread after a command succeeded: shows the
        "Completed." alert unless the user cancelled. After an export to a
        removable drive (exportRoot) the alert also offers to eject it. */
    static void showCommandCompleteDialog (juce::ThreadWithProgressWindow* window, const juce::File& exportRoot = {});

    /** Cancels a running long command and waits for it to stop, then destroys
        the file chooser, the alert and the icon marker. */
    static void deleteAllResources();

    //==============================================================================
    /** What happens once the backup file was chosen, once the restore
        package was chosen and once the import's drive was chosen (restore and
        import ask for confirmation first). The long command is made by
        commands, which must outlive it. */
    static void onBackupFileChosen (ILongCommandFactory& commands, const juce::File& zipFile);
    static void onRestoreFileChosen (ILongCommandFactory& commands, const juce::File& zipFile);
    static void onImportDriveChosen (ILongCommandFactory& commands, const juce::File& root);

    /** Starts a long command behind a cancellable progress window; returns
        false (and does nothing) while another one is still running. */
    static bool startCommand (const juce::String& title, const juce::String& message, std::function<void (juce::ThreadWithProgressWindow*)> task);

    /** True while the command thread of the last long command runs. */
    static bool isCommandRunning();

    /** The alert on display or kept, the current long command, the last file
        chooser; null when there is none. */
    static juce::AlertWindow* getCurrentAlert() noexcept;
    static CommandThread* getCommandThread() noexcept;
    static juce::FileChooser* getFileChooser() noexcept;

    /** The index-th button of an alert, in the order they were added; null if
        there is none. */
    static juce::TextButton* getAlertButton (juce::AlertWindow& alert, int index);

    /** Where the drive selection reads the system's mounts from; tests point it
        at a fake tree. */
    static void setVolumeListRoots (const common::RemovableVolumeList::SystemRoots& roots);

private:
    static std::unique_ptr<juce::AlertWindow> asyncAlertWindow;
    static std::unique_ptr<MessageBoxIconTypeComponent> messageBoxIconTypeComponent;
    static std::unique_ptr<juce::FileChooser> fc;
    static std::unique_ptr<CommandThread> thread;
    static juce::File lastChooserFolder; // where the last backup or restore file was chosen

    /** The folder a chooser opens in: the last one used, else the documents
        folder, else home; always one that exists. */
    static juce::File getChooserFolder();
    static void launchChooser (int flags, std::function<void (const juce::File&)> onChosen);
    static void takeFullPathOnReturn();

    static juce::AlertWindow& createAlert (const juce::String& title, const juce::String& message);
    static void addIcon (juce::AlertWindow& alert, MessageBoxIconTypeComponent::IconType type);
    static void enterModal (juce::AlertWindow& alert, juce::ModalComponentManager::Callback* callback);
    static void showReplaceAllConfirmation (const juce::String& title, const juce::String& message, std::function<void()> onYes);
    static void destroyAlert (juce::AlertWindow* alert);
    static juce::Array<common::RemovableVolumeList::Volume> scanVolumes();

    static juce::ModalComponentManager::Callback* getOkCancelCallback (std::function<void()> onYes);
    static juce::ModalComponentManager::Callback* getSaveAsCallback (std::function<bool (const juce::String&)> isNameAccepted, int maxLength);
    static juce::ModalComponentManager::Callback* getBpmInputCallback (std::function<bool (const juce::String&)> isBpmAccepted);
    static juce::ModalComponentManager::Callback* getDriveSelectionCallback (std::function<void (juce::File)> onDrive);
    static juce::ModalComponentManager::Callback* getEjectCallback (const juce::File& mountPoint);
};
} // namespace padkit::ui
