/*
 * Shows the editor's dialogs and runs its long commands, all from static members. Asynchronous
 * dialogs share one slot, asyncAlertWindow, and createAlert() destroys whatever was there. Each
 * get...Callback() captures a SafePointer to the alert that is current at that moment, so it must
 * be called after createAlert() and before the next one. Each callback hides its alert, acts and
 * calls destroyAlert(), which frees the slot only if it still holds that alert. Long commands run
 * one at a time through the stored CommandThread, and their completion is posted back to the
 * message thread.
 */
#include "padkit/ui/DialogHelper.h"

#include "common/AppConstants.h"
#include "common/AppSettings.h"
#include "common/ThreadRules.h"
#include "common/UserFolders.h"
#include "padkit/dataset/DeviceLayout.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/ui/AlertLayout.h"
#include "padkit/ui/CommandThread.h"
#include "padkit/ui/DriveEjectOffer.h"
#include "padkit/ui/ILongCommandFactory.h"
#include "padkit/ui/WindowTaskProgress.h"

#include <optional>
#include <stdexcept>

namespace padkit::ui
{
// Shared by every dialog and released together by deleteAllResources(); fc and thread are replaced
// whenever a new chooser or command starts.
std::unique_ptr<juce::AlertWindow> DialogHelper::asyncAlertWindow;
std::unique_ptr<MessageBoxIconTypeComponent> DialogHelper::messageBoxIconTypeComponent;
std::unique_ptr<juce::FileChooser> DialogHelper::fc;
std::unique_ptr<DialogHelper::CommandThread> DialogHelper::thread;
juce::File DialogHelper::lastChooserFolder;

namespace
{
    // Set by setVolumeListRoots(); while it is empty, scanVolumes() uses the default system roots.
    std::optional<common::RemovableVolumeList::SystemRoots> volumeListRoots;

    // Depth-first search that checks each child before descending into it, so the first match in
    // tree order wins; returns nullptr when none matches.
    template <typename Type>
    Type* findChild (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* match = dynamic_cast<Type*> (child))
                return match;

            if (auto* inner = findChild<Type> (*child))
                return inner;
        }

        return nullptr;
    }

    const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

    /** Windows that a closed dialog uncovered are redrawn at once: on X11 the
        window below a modal dialog otherwise keeps showing the closed dialog's
        image until the modal state ends. */
    void repaintDesktopWindows()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->isVisible())
                window->repaint();
    }

    // deleting picks the delete warning setting, otherwise the overwrite one.
    bool shouldWarn (bool deleting)
    {
        auto* settings = common::AppSettingsSingleton::getInstance();
        return deleting ? settings->getWarnDeleting() : settings->getWarnOverwriting();
    }

    // Gives the button a white face and black text; a null button, as from an out-of-range index,
    // is ignored.
    void highlight (juce::Button* button)
    {
        if (button == nullptr)
            return;

        button->setColour (juce::TextButton::buttonColourId, juce::Colours::white);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    }

    using CreateCommand = std::unique_ptr<padkit::IPadkitCommand> (ILongCommandFactory::*) (const juce::File&, padkit::dataset::TaskProgress*);

    /** The task of one File-menu command: a failure has already been reported
        by the service, so it only suppresses the completion message. */
    DialogHelper::CommandThread::Task makeMenuTask (ILongCommandFactory& commands, CreateCommand create, const juce::File& file)
    {
        // commands is captured by reference, so the factory must outlive the command; create is a
        // member-function pointer to one of its create methods. Any std::exception from creating
        // or executing the command ends the task without a completion dialog.
        return [&commands, create, file] (juce::ThreadWithProgressWindow* window)
        {
            try
            {
                WindowTaskProgress progress (window);
                (commands.*create) (file, &progress)->execute();
            }
            catch (const std::exception&)
            {
                return;
            }

            DialogHelper::showCommandCompleteDialog (window);
        };
    }

    /** The export's task: as a menu task, and its completion offers to eject the drive. */
    DialogHelper::CommandThread::Task makeExportTask (ILongCommandFactory& commands, const juce::File& root)
    {
        // Like makeMenuTask, but the root is passed on so the completion dialog can check whether
        // it is an ejectable drive.
        return [&commands, root] (juce::ThreadWithProgressWindow* window)
        {
            try
            {
                WindowTaskProgress progress (window);
                commands.createExportCommand (root, &progress)->execute();
            }
            catch (const std::exception&)
            {
                return;
            }

            DialogHelper::showCommandCompleteDialog (window, root);
        };
    }
} // namespace

//==============================================================================
juce::AlertWindow& DialogHelper::createAlert (const juce::String& title, const juce::String& message)
{
    // Replacing the slot deletes the previous alert; a callback still holding that alert then
    // finds its SafePointer null and does nothing.
    auto alert = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::NoIcon, nullptr);
    asyncAlertWindow = std::move (alert); // the one before goes now
    repaintDesktopWindows();
    return *asyncAlertWindow;
}

void DialogHelper::addIcon (juce::AlertWindow& alert, MessageBoxIconTypeComponent::IconType type)
{
    // One icon component is created lazily and added to each new alert with the icon type it
    // needs.
    if (messageBoxIconTypeComponent == nullptr)
        messageBoxIconTypeComponent = std::make_unique<MessageBoxIconTypeComponent>();

    messageBoxIconTypeComponent->setIconType (type);
    alert.addCustomComponent (messageBoxIconTypeComponent.get());
}

void DialogHelper::enterModal (juce::AlertWindow& alert, juce::ModalComponentManager::Callback* callback)
{
    // A text field is the alert's first stop for the keyboard (its buttons
    // share the order but sit below it), so typing goes there whether the
    // window manager hands the focus over now or once the window is mapped.
    auto* field = alert.getTextEditor ("text");
    if (field != nullptr)
        field->setExplicitFocusOrder (1);

    // The layout is fitted before the alert goes modal and becomes visible.
    AlertLayout::fit (alert);
    // deleteWhenDismissed is false: the alert stays owned by asyncAlertWindow and is freed by
    // destroyAlert() or by a replacement.
    alert.enterModalState (true, callback, false);

    // Only a showing component can take keyboard focus; otherwise the focus order set above
    // decides.
    if (field != nullptr && field->isShowing())
        field->grabKeyboardFocus();
}

void DialogHelper::destroyAlert (juce::AlertWindow* alert)
{
    // A callback of an alert that was replaced must not destroy its successor.
    if (alert != nullptr && alert == asyncAlertWindow.get())
        asyncAlertWindow.reset();

    // Runs even when nothing was freed, so whatever the hidden alert covered is redrawn.
    repaintDesktopWindows();
}

// index counts text buttons only: in a Yes/No alert, 0 gives Yes, 1 gives No and 2 gives nullptr.
juce::TextButton* DialogHelper::getAlertButton (juce::AlertWindow& alert, int index)
{
    // The buttons are the alert's only text buttons, added as children in order.
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (index-- == 0)
                return button;

    return nullptr;
}

juce::AlertWindow* DialogHelper::getCurrentAlert() noexcept { return asyncAlertWindow.get(); }
DialogHelper::CommandThread* DialogHelper::getCommandThread() noexcept { return thread.get(); }
juce::FileChooser* DialogHelper::getFileChooser() noexcept { return fc.get(); }

// Kept for every later scan; the roots are copied.
void DialogHelper::setVolumeListRoots (const common::RemovableVolumeList::SystemRoots& roots)
{
    volumeListRoots = roots;
}

//==============================================================================
void DialogHelper::showYesNoBox (const juce::String& title, const juce::String& message, std::function<void()> onYes, bool highlightYes)
{
    // Yes returns 1 and takes Return, No returns 0 and takes Escape; the callback runs onYes only
    // for a non-zero result.
    auto& alert = createAlert (title, message);
    alert.addButton (TRANS ("Yes"), 1, returnKey);
    alert.addButton (TRANS ("No"), 0, escapeKey);

    if (highlightYes)
        highlight (getAlertButton (alert, 0));

    addIcon (alert, MessageBoxIconTypeComponent::QuestionIcon);
    // The callback is made after createAlert(), so it captures this alert.
    enterModal (alert, getOkCancelCallback (std::move (onYes)));
}

void DialogHelper::showBankDeleteConfirmation (juce::String name, std::function<void()> onYes)
{
    // With the delete warning turned off in the settings, the action runs at once and no dialog
    // appears.
    if (! shouldWarn (true))
        return onYes();

    showYesNoBox (TRANS ("Delete BANK"), TRANS ("Are you sure you want to delete '{name}'?").replace ("{name}", name), std::move (onYes), false);
}

void DialogHelper::showBankCollectionDeleteConfirmation (juce::String name, std::function<void()> onYes)
{
    if (! shouldWarn (true))
        return onYes();

    showYesNoBox (TRANS ("Delete BANK"), TRANS ("Are you sure you want to delete '{name}'?").replace ("{name}", name), std::move (onYes), false);
}

void DialogHelper::showSlotDeleteConfirmation (juce::String name, std::function<void()> onYes)
{
    if (! shouldWarn (true))
        return onYes();

    showYesNoBox (TRANS ("Delete SLOT"), TRANS ("Are you sure you want to delete '{name}'?").replace ("{name}", name), std::move (onYes), false);
}

void DialogHelper::showBankOverwriteConfirmation (std::function<void()> onYes)
{
    // Overwrites follow their own setting, separate from the delete warning.
    if (! shouldWarn (false))
        return onYes();

    showYesNoBox (TRANS ("Overwrite BANK"), TRANS ("Are you sure you want to overwrite?"), std::move (onYes), false);
}

void DialogHelper::showSlotOverwriteConfirmation (std::function<void()> onYes)
{
    if (! shouldWarn (false))
        return onYes();

    showYesNoBox (TRANS ("Overwrite SLOT"), TRANS ("Are you sure you want to overwrite?"), std::move (onYes), false);
}

void DialogHelper::showSlotDetailBpmApplyConfirmation (double bpm, std::function<void()> onYes)
{
    // The BPM goes on the title's second line. "% 5.02f" gives two decimals, a minimum width of
    // five and a leading blank for a positive value: 98.5 becomes " 98.50" and 120 becomes "
    // 120.00".
    const auto title = TRANS ("BPM Calculation Result\r\n{bpm}").replace ("{bpm}", juce::String::formatted ("% 5.02f", bpm));
    // Yes is highlighted here, unlike in the delete and overwrite questions.
    showYesNoBox (title, TRANS ("Do you want to apply this BPM?"), std::move (onYes), true);
}

//==============================================================================
void DialogHelper::showBankCollectionOverwriteOrSaveAs (std::function<void()> onOverwrite, juce::String name, std::function<bool (const juce::String&)> isNameAccepted)
{
    if (! shouldWarn (false))
        return onOverwrite();

    // showYesNoCancelBox reports 1 for its first button (Overwrite), 2 for the second (Save As)
    // and 0 for Cancel; Save As reopens naming with the clashing name filled in.
    auto callback = [onOverwrite = std::move (onOverwrite), name, isNameAccepted = std::move (isNameAccepted)] (int result)
    {
        if (result == 1)
            onOverwrite();
        else if (result == 2)
            showSaveAsDialog (name, isNameAccepted, padkit::dataset::DeviceLimits::maxNameLength);
    };

    // This box is the framework's own, not asyncAlertWindow, so it doesn't replace a dialog shown
    // through createAlert().
    juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::QuestionIcon,
                                           TRANS ("A BANK with the same name already exists."),
                                           TRANS ("Do you want to overwrite or save with a new name?"),
                                           TRANS ("Overwrite"),
                                           TRANS ("Save As"),
                                           TRANS ("Cancel"),
                                           nullptr,
                                           juce::ModalCallbackFunction::create (std::move (callback)));
}

void DialogHelper::showBankCollectionSaveAsDialog (juce::String name, std::function<bool (const juce::String&)> isNameAccepted)
{
    showSaveAsDialog (name, std::move (isNameAccepted), padkit::dataset::DeviceLimits::maxNameLength);
}

void DialogHelper::showSaveAsDialog (const juce::String& initialText, std::function<bool (const juce::String&)> isNameAccepted, int maxLength)
{
    auto& alert = createAlert (TRANS ("Save As"), TRANS ("Please enter a name."));
    // The field's name "text" is how enterModal() and the callback find it.
    alert.addTextEditor ("text", initialText, {}, false);
    alert.addButton (TRANS ("OK"), 1, returnKey);
    alert.addButton (TRANS ("Cancel"), 0, escapeKey);
    addIcon (alert, MessageBoxIconTypeComponent::InfoIcon);
    enterModal (alert, getSaveAsCallback (std::move (isNameAccepted), maxLength));
}

void DialogHelper::showSlotDetailBpmInputDialog (std::function<bool (const juce::String&)> isBpmAccepted, const juce::String& suggestedBpm)
{
    // Same dialog as showBpmInputDialog, under the slot-detail name.
    showBpmInputDialog (std::move (isBpmAccepted), suggestedBpm);
}

void DialogHelper::showBpmInputDialog (std::function<bool (const juce::String&)> isBpmAccepted, const juce::String& suggestedBpm)
{
    auto& alert = createAlert (TRANS ("Please enter BPM."), TRANS ("BPM input is required to set as loop.\r\nValid range is 40.00-999.99."));
    alert.addTextEditor ("text", suggestedBpm, {}, false);

    if (auto* editor = alert.getTextEditor ("text"))
    {
        // Selected so the first keystroke replaces the suggested BPM.
        editor->selectAll();
        editor->setJustification (juce::Justification::centred);
        // A comma too: languages with a decimal comma show the range with one.
        editor->setInputRestrictions (0, "0123456789.,");
        editor->setTextToShowWhenEmpty (TRANS ("Enter BPM"), juce::Colour (0xff555555));
    }

    alert.addButton (TRANS ("OK"), 1, returnKey);
    alert.addButton (TRANS ("Cancel"), 0, escapeKey);
    // OK is highlighted, as the button that Return presses.
    highlight (getAlertButton (alert, 0));
    addIcon (alert, MessageBoxIconTypeComponent::InfoIcon);
    enterModal (alert, getBpmInputCallback (std::move (isBpmAccepted)));
}

//==============================================================================
juce::Array<common::RemovableVolumeList::Volume> DialogHelper::scanVolumes()
{
    // Scans afresh on each call; the drive dialog and its callback compare two such scans.
    common::RemovableVolumeList list (volumeListRoots.value_or (common::RemovableVolumeList::getDefaultSystemRoots()), false);
    list.refresh();
    return list.getArray();
}

void DialogHelper::showDriveSelectionDialog (const juce::String& title, std::function<void (juce::File)> onDrive)
{
    juce::StringArray names;

    for (const auto& volume : scanVolumes())
        names.add (volume.displayName);

    // With no drives the dialog has no combo box; its OK gives result 1, which the callback treats
    // as a close because the combo is missing.
    if (names.isEmpty())
    {
        // Not a dead end: say how to get a drive, and offer any folder instead.
        auto& alert = createAlert (title, TRANS ("No available drives found.") + "\n" + TRANS ("Insert a USB drive formatted FAT32 or exFAT and mount it, or choose a folder to use in its place."));
        // OK first: the first button takes the keyboard focus, and Return
        // presses the focused button.
        alert.addButton (TRANS ("OK"), 1, returnKey);
        alert.addButton (TRANS ("Choose a folder..."), chooseFolderResult);
        addIcon (alert, MessageBoxIconTypeComponent::InfoIcon);
        enterModal (alert, getDriveSelectionCallback (std::move (onDrive)));
        return;
    }

    auto& alert = createAlert (title, TRANS ("Select a drive."));
    // The callback reads the selection through the name "drives"; item order is the scan order.
    alert.addComboBox ("drives", names, TRANS ("Available Drives"));
    alert.addButton (TRANS ("OK"), 1, returnKey);
    alert.addButton (TRANS ("Cancel"), 0, escapeKey);
    // chooseFolderResult has no key, so only a click reaches the folder chooser.
    alert.addButton (TRANS ("Choose a folder..."), chooseFolderResult);
    addIcon (alert, MessageBoxIconTypeComponent::QuestionIcon);
    enterModal (alert, getDriveSelectionCallback (std::move (onDrive)));
}

void DialogHelper::showDeviceFolderChooser (const juce::String& title, std::function<void (juce::File)> onDrive)
{
    // Assigning fc destroys any earlier chooser; the last argument asks for the platform's native
    // dialog where one exists.
    fc = std::make_unique<juce::FileChooser> (title, getChooserFolder(), juce::String(), true);
    launchChooser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                   [onDrive = std::move (onDrive)] (const juce::File& folder)
                   {
                       // Cancelling, or a choice that isn't a folder, calls nothing; otherwise
                       // onDrive gets the root that DeviceLayout derives from the chosen folder.
                       if (onDrive != nullptr && folder.isDirectory())
                           onDrive (padkit::dataset::DeviceLayout::getRootForChosenFolder (folder));
                   });
}

void DialogHelper::showExportDialog (ILongCommandFactory& commands)
{
    // commands is held by reference through both the dialog and the command it starts.
    showDriveSelectionDialog (TRANS ("Export"), [&commands] (juce::File root)
                              { startCommand (TRANS ("Export"),
                                              TRANS ("*Do not remove the storage device until the processing is complete."),
                                              makeExportTask (commands, root)); });
}

void DialogHelper::showImportDialog (ILongCommandFactory& commands)
{
    showDriveSelectionDialog (TRANS ("Import"), [&commands] (juce::File root)
                              { onImportDriveChosen (commands, root); });
}

void DialogHelper::onImportDriveChosen (ILongCommandFactory& commands, const juce::File& root)
{
    // Always asked, as before a restore: an import replaces all banks.
    showReplaceAllConfirmation (TRANS ("Import"), TRANS ("All current contents will be overwritten.\r\nAre you sure you want to import?"), [&commands, root]
                                { startCommand (TRANS ("Import"), {}, makeMenuTask (commands, &ILongCommandFactory::createImportCommand, root)); });
}

juce::File DialogHelper::getChooserFolder()
{
    // Order of choice: the last folder a chooser returned, if it still exists, then Documents,
    // then the home folder.
    if (lastChooserFolder.isDirectory())
        return lastChooserFolder;

    const common::UserFolders folders;
    const auto documents = folders.getDocumentsFolder();
    return documents.isDirectory() ? documents : folders.getHomeFolder();
}

void DialogHelper::launchChooser (int flags, std::function<void (const juce::File&)> onChosen)
{
    fc->launchAsync (flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
                     {
                         // An empty URL means the user cancelled: nothing is called and the
                         // remembered folder stays.
                         const auto url = chooser.getURLResult();

                         if (url.isEmpty())
                             return;

                         const auto file = url.getLocalFile();
                         // The parent is remembered, so a backup and a later restore start in the
                         // same folder.
                         lastChooserFolder = file.getParentDirectory();
                         onChosen (file); });

    // Called right after launch, while the framework's chooser box, if one is used, is the top
    // modal component.
    takeFullPathOnReturn();
}

void DialogHelper::takeFullPathOnReturn()
{
    // The framework's own chooser (used when no desktop chooser is installed)
    // takes a typed path only to show its folder, so a second Return was
    // needed. A full path to a file in an existing folder is taken at once.
    auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    // With a native chooser the top modal component is not a FileChooserDialogBox, and nothing
    // changes.
    if (box == nullptr)
        return;

    auto* browser = findChild<juce::FileBrowserComponent> (*box);
    if (browser == nullptr)
        return;

    // The file name box is the browser's one text field of its own.
    juce::TextEditor* field = nullptr;
    for (auto* child : browser->getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child); editor != nullptr && field == nullptr)
            field = editor;

    if (field == nullptr)
        return;

    // The old handler is kept and runs first, so a folder path still just opens that folder.
    field->onReturnKey = [field, browser, showFolder = field->onReturnKey]
    {
        const auto text = field->getText().trim();
        // A relative path yields an empty File and is never taken at once.
        const juce::File typed (juce::File::isAbsolutePath (text) ? text : juce::String());

        if (showFolder != nullptr)
            showFolder();

        // Example: "/home/u/a.zip", where /home/u exists and a.zip is not a folder, is chosen as
        // if double-clicked; "/home/u" itself is only shown.
        if (typed != juce::File() && ! typed.isDirectory() && typed.getParentDirectory().isDirectory())
            browser->fileDoubleClicked (typed);
    };
}

void DialogHelper::showBackupDialog (ILongCommandFactory& commands)
{
    // The suggested name joins the app name, "_backup_", the date as four-digit year, month and
    // day, and ".zip".
    const auto name = common::AppConstants::getAppName() + "_backup_" + juce::Time::getCurrentTime().formatted ("%Y%m%d") + ".zip";
    const auto initialFile = getChooserFolder().getChildFile (name);

    fc = std::make_unique<juce::FileChooser> (TRANS ("Save As"), initialFile, "*.zip", true);
    // warnAboutOverwriting lets the chooser ask before an existing zip is replaced.
    launchChooser (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::warnAboutOverwriting,
                   [&commands] (const juce::File& file)
                   { onBackupFileChosen (commands, file); });
}

void DialogHelper::showRestoreDialog (ILongCommandFactory& commands)
{
    fc = std::make_unique<juce::FileChooser> (TRANS ("Open"), getChooserFolder(), "*.zip", true);
    // Only zip files are offered, and the chosen file goes to the restore confirmation before
    // anything runs.
    launchChooser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                   [&commands] (const juce::File& file)
                   { onRestoreFileChosen (commands, file); });
}

void DialogHelper::onBackupFileChosen (ILongCommandFactory& commands, const juce::File& zipFile)
{
    // No confirmation here, unlike restore and import.
    startCommand (TRANS ("Backup"), {}, makeMenuTask (commands, &ILongCommandFactory::createBackupCommand, zipFile));
}

void DialogHelper::onRestoreFileChosen (ILongCommandFactory& commands, const juce::File& zipFile)
{
    // Always asked: a restore replaces everything.
    showReplaceAllConfirmation (TRANS ("Restore"), TRANS ("All current contents will be overwritten.\r\nAre you sure you want to restore?"), [&commands, zipFile]
                                { startCommand (TRANS ("Restore"), {}, makeMenuTask (commands, &ILongCommandFactory::createRestoreCommand, zipFile)); });
}

// Unlike showYesNoBox, it ignores the warning settings and shows a warning icon; Yes runs onYes.
void DialogHelper::showReplaceAllConfirmation (const juce::String& title, const juce::String& message, std::function<void()> onYes)
{
    auto& alert = createAlert (title, message);
    alert.addButton (TRANS ("Yes"), 1, returnKey);
    alert.addButton (TRANS ("No"), 0, escapeKey);
    addIcon (alert, MessageBoxIconTypeComponent::WarningIcon);
    enterModal (alert, getOkCancelCallback (std::move (onYes)));
}

//==============================================================================
bool DialogHelper::isCommandRunning()
{
    // A finished command leaves its thread object in place until the next start, so only a running
    // thread counts.
    return thread != nullptr && thread->isThreadRunning();
}

bool DialogHelper::startCommand (const juce::String& title, const juce::String& message, std::function<void (juce::ThreadWithProgressWindow*)> task)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    repaintDesktopWindows();

    // A second command is refused rather than queued; the caller sees false.
    if (isCommandRunning())
        return false;

    // The old, finished thread is destroyed first; its destructor stops the old window's thread
    // before a new window appears.
    thread.reset();
    // Every command started here is cancellable.
    thread = std::make_unique<CommandThread> (title, std::move (task), true, message);
    return true;
}

void DialogHelper::showCommandCompleteDialog (juce::ThreadWithProgressWindow* window, const juce::File& exportRoot)
{
    if (window == nullptr)
        return;

    // The flag is set together with disabling the Cancel button, and unlike
    // the button it may be read from this thread.
    auto* progressWindow = dynamic_cast<CommandThread::ProgressWindow*> (window);

    if (progressWindow != nullptr && progressWindow->wasCancelled())
        return;

    // This runs on the command thread; the title is copied now for the posted call.
    auto* progressAlert = window->getAlertWindow();

    const auto title = progressAlert->getName();

    // Only a drive from the list can be ejected, not a folder chosen instead.
    auto ejectable = false;
    // Only an export passes a root; the volume scan then runs on the command thread, and the root
    // must equal a listed volume's root exactly.
    for (const auto& volume : exportRoot != juce::File() ? scanVolumes() : juce::Array<common::RemovableVolumeList::Volume>())
        ejectable = ejectable || volume.root == exportRoot;

    const auto ejectAvailable = ejectable && DriveEjectOffer::isAvailable();

    // The dialog is built on the message thread; the SafePointer turns null if the progress
    // window's alert was deleted before the call arrives.
    juce::MessageManager::callAsync ([safeAlert = juce::Component::SafePointer<juce::AlertWindow> (progressAlert), progressWindow, title, ejectable, ejectAvailable, exportRoot]
                                     {
                                         // Gone means the editor was closed meanwhile: nothing left to tell.
                                         if (safeAlert == nullptr)
                                             return;

                                         // Cancel may have been pressed while this call was on its way.
                                         if (progressWindow != nullptr && progressWindow->wasCancelled())
                                             return;

                                         // The progress window is hidden before the completion
                                         // alert replaces the current one.
                                         safeAlert->setVisible (false);
                                         repaintDesktopWindows();

                                         auto& alert = createAlert (title, TRANS ("Completed."));
                                         // OK returns 0 either way; Return is bound to it only
                                         // when an eject button is added next to it.
                                         alert.addButton (TRANS ("OK"), 0, ejectable ? returnKey : juce::KeyPress());

                                         // Without eject, the alert closes through the plain
                                         // callback with no action.
                                         if (! ejectable)
                                             return enterModal (alert, getOkCancelCallback (nullptr));

                                         // The eject button is added whenever the root is a listed
                                         // drive, with ejectAvailable handed to DriveEjectOffer.
                                         DriveEjectOffer::addButton (alert, ejectAvailable);
                                         enterModal (alert, getEjectCallback (exportRoot)); });
}

void DialogHelper::deleteAllResources()
{
    // The command thread is reset before the alerts; its destructor waits for a running command to
    // end.
    fc.reset();
    thread.reset();
    asyncAlertWindow.reset();
    messageBoxIconTypeComponent.reset();
}

//==============================================================================
juce::ModalComponentManager::Callback* DialogHelper::getOkCancelCallback (std::function<void()> onYes)
{
    // Captures whichever alert is current now, so the caller must have called createAlert() just
    // before.
    juce::Component::SafePointer<juce::AlertWindow> alert (asyncAlertWindow.get());

    return juce::ModalCallbackFunction::create ([alert, onYes = std::move (onYes)] (int result)
                                                {
                                                    // A null pointer means this alert was replaced; its
                                                    // successor is left alone.
                                                    if (alert == nullptr)
                                                        return;

                                                    alert->setVisible (false);

                                                    if (result != 0 && onYes != nullptr)
                                                        onYes();

                                                    // If onYes showed a new alert, the captured pointer
                                                    // is null by now and destroyAlert() frees nothing.
                                                    destroyAlert (alert.getComponent()); });
}

juce::ModalComponentManager::Callback* DialogHelper::getSaveAsCallback (std::function<bool (const juce::String&)> isNameAccepted, int maxLength)
{
    juce::Component::SafePointer<juce::AlertWindow> alert (asyncAlertWindow.get());

    return juce::ModalCallbackFunction::create ([alert, isNameAccepted = std::move (isNameAccepted), maxLength] (int result)
                                                {
                                                    if (alert == nullptr)
                                                        return;

                                                    alert->setVisible (false);

                                                    // Cancel closes without any check.
                                                    if (result == 0)
                                                        return destroyAlert (alert.getComponent());

                                                    const auto text = alert->getTextEditorContents ("text");
                                                    juce::String problem;

                                                    // The checks run in order: with a maxLength of 16, a
                                                    // 17-character name is rejected as too long before
                                                    // isNameAccepted is asked. With no isNameAccepted,
                                                    // any non-empty name within the limit is taken.
                                                    if (text.isEmpty())
                                                        problem = TRANS ("Name cannot be empty.\r\nPlease enter a name.");
                                                    else if (text.length() > maxLength)
                                                        problem = TRANS ("Name is too long.\r\nPlease enter within {maxlen} characters.").replace ("{maxlen}", juce::String (maxLength));
                                                    else if (isNameAccepted == nullptr || isNameAccepted (text))
                                                        return destroyAlert (alert.getComponent());
                                                    else
                                                        problem = TRANS ("That name is already in use.\r\nPlease enter a different name.");

                                                    if (alert == nullptr) // the caller may have shown another dialog
                                                        return;

                                                    alert->setMessage (problem);
                                                    // The same alert, with its typed text, is reopened
                                                    // showing the problem, under a fresh callback that
                                                    // repeats these checks.
                                                    enterModal (*alert, getSaveAsCallback (isNameAccepted, maxLength)); });
}

juce::ModalComponentManager::Callback* DialogHelper::getBpmInputCallback (std::function<bool (const juce::String&)> isBpmAccepted)
{
    juce::Component::SafePointer<juce::AlertWindow> alert (asyncAlertWindow.get());

    return juce::ModalCallbackFunction::create ([alert, isBpmAccepted = std::move (isBpmAccepted)] (int result)
                                                {
                                                    if (alert == nullptr)
                                                        return;

                                                    alert->setVisible (false);

                                                    // Commas become points, so "120,5" reaches
                                                    // isBpmAccepted as "120.5".
                                                    const auto text = alert->getTextEditorContents ("text").replaceCharacter (',', '.');

                                                    // Closes on Cancel, with no checker, or when the
                                                    // checker accepts; a rejected value reopens the same
                                                    // alert with its text and message unchanged.
                                                    if (result == 0 || isBpmAccepted == nullptr || isBpmAccepted (text))
                                                        return destroyAlert (alert.getComponent());

                                                    if (alert != nullptr)
                                                        enterModal (*alert, getBpmInputCallback (isBpmAccepted)); });
}

juce::ModalComponentManager::Callback* DialogHelper::getEjectCallback (const juce::File& mountPoint)
{
    juce::Component::SafePointer<juce::AlertWindow> alert (asyncAlertWindow.get());

    return juce::ModalCallbackFunction::create ([alert, mountPoint] (int result)
                                                {
                                                    // The alert is freed first whatever the button, so
                                                    // the eject outcome alert can take the slot.
                                                    destroyAlert (alert.getComponent());

                                                    // Any result other than ejectResult, such as OK's 0,
                                                    // just closes.
                                                    if (result != DriveEjectOffer::ejectResult)
                                                        return;

                                                    // The text handed back is shown in a new alert with
                                                    // a single OK.
                                                    DriveEjectOffer::eject (mountPoint, [] (const juce::String& text)
                                                                            {
                                                                                auto& outcome = createAlert (TRANS ("Eject"), text);
                                                                                outcome.addButton (TRANS ("OK"), 0, returnKey);
                                                                                enterModal (outcome, getOkCancelCallback (nullptr)); }); });
}

juce::ModalComponentManager::Callback* DialogHelper::getDriveSelectionCallback (std::function<void (juce::File)> onDrive)
{
    juce::Component::SafePointer<juce::AlertWindow> alert (asyncAlertWindow.get());

    return juce::ModalCallbackFunction::create ([alert, onDrive = std::move (onDrive)] (int result)
                                                {
                                                    if (alert == nullptr)
                                                        return;

                                                    alert->setVisible (false);

                                                    if (result == chooseFolderResult)
                                                    {
                                                        // The title is read before the alert is freed and is
                                                        // reused for the chooser.
                                                        const auto title = alert->getName();
                                                        destroyAlert (alert.getComponent());
                                                        return showDeviceFolderChooser (title, onDrive);
                                                    }

                                                    auto* combo = alert->getComboBoxComponent ("drives");

                                                    // Cancel (0) closes; so does OK in the no-drives
                                                    // dialog, which has no combo.
                                                    if (result == 0 || combo == nullptr)
                                                        return destroyAlert (alert.getComponent());

                                                    const auto index = combo->getSelectedItemIndex();

                                                    // With nothing selected, the same dialog is reopened
                                                    // under a fresh callback.
                                                    if (index < 0)
                                                        return enterModal (*alert, getDriveSelectionCallback (onDrive));

                                                    const auto itemText = combo->getItemText (index);
                                                    const auto numItems = combo->getNumItems();
                                                    // Example: the list showed three drives and the user
                                                    // picked index 1. If a drive has since gone, the
                                                    // fresh scan has two, the sizes differ and nothing
                                                    // is called. With the same count and the same name
                                                    // at index 1, the fresh scan's root is passed on.
                                                    const auto volumes = scanVolumes();

                                                    // A drive list that changed meanwhile may put another drive at this place.
                                                    std::function<void()> action;

                                                    if (volumes.size() == numItems && volumes[index].displayName == itemText)
                                                        action = [onDrive, root = volumes[index].root]
                                                        { if (onDrive != nullptr) onDrive (root); };

                                                    // The dialog is freed before onDrive runs, so a
                                                    // dialog the action opens becomes current and is not
                                                    // touched afterwards.
                                                    destroyAlert (alert.getComponent());

                                                    if (action != nullptr)
                                                        action(); });
}
} // namespace padkit::ui
