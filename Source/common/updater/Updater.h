#pragma once

#include "common/updater/UpdateDescription.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace common::updater
{
/** Finds out whether a newer version exists, tells the user, and on request
    downloads the installer, checks it against the published SHA-256 and
    opens it with the desktop's handler.

    The update-description address is build configuration; with none, no
    check is made. Nothing is ever run by this class itself: the installer is
    a file the user's desktop opens, and only after its checksum matched.

    Threads: the start-up check runs on this object's own thread, the
    on-demand check on the checker's thread and the download on the
    downloader's thread. The description is written by whichever of them
    fetches under a lock; every window is made on the message thread. Public
    functions other than fetchUpdateInfo() are for the message thread. */
class Updater : private juce::Thread
{
public:
    Updater();
    ~Updater() override;

    JUCE_DECLARE_SINGLETON (Updater, false)

    /** True when this updater has an update-description address. */
    bool isConfigured() const;

    /** True when the build configures an update-description address; without
        one the updater need not even be created. */
    static bool isConfiguredInBuild();

    /** The silent check shortly after start-up, when "AutoUpdate" is on. */
    void fetchUpdateInfoAtStartup();

    /** The check the user asked for, behind a progress window. */
    void fetchUpdateInfoAsync();

    /** True while a check or a download runs. */
    bool isProcessing() const;

    /** Reads and parses the description; any thread. */
    bool fetchUpdateInfo();

    /** Starts downloading the installer unless a download runs. */
    bool downloadUpdater (const juce::String& address);

    /** Compares dot-separated versions token by token as text: "0400" is
        greater than "0336", "10" smaller than "9". Only as many tokens as the
        shorter version has are compared. */
    static bool isVersionGreater (const juce::String& a, const juce::String& b);

    /** "1.5 KB", "512.0 B", "3.2 MB". */
    static juce::String formatByteSize (juce::int64 bytes);

    /** The name the installer is saved under: the address's last path
        segment reduced to letters, digits, '.', '-' and '_', never hidden
        and never empty. */
    static juce::String installerFileName (const juce::String& address);

    static const juce::Identifier PidSkipThisVersion;

    //==============================================================================
    // Reactions; each shows its window on the message thread.
    void onUpdateAvailable (bool automatic);
    void onNoUpdateAvailable (bool show);
    void onUpdateCheckFailed (bool show);
    void onDownloadSucceeded (const juce::File& file);
    void onDownloadCanceled();
    void onDownloadFailed();
    void onDownloadNotVerified();
    void showOkDialog (const juce::String& title, const juce::String& message);

    //==============================================================================
    // Configuration and seams: the defaults serve the application; tests
    // point them elsewhere.
    void setUpdateInfoUrl (const juce::String& address);
    void setDownloadFolder (const juce::File& folder);
    juce::File getDownloadFolder() const { return downloadFolder; }

    /** Opens the verified installer with the desktop's handler; true when that started. */
    std::function<bool (const juce::File&)> openInstaller;
    /** Shows the installer's folder in the file manager. */
    std::function<void (const juce::File&)> revealInstaller;
    /** Asks the application to quit once the installer is open. */
    std::function<void()> requestQuit;

    UpdateDescription getDescription() const;
    juce::String getRunningVersion() const { return runningVersion; }
    void setRunningVersion (const juce::String& version) { runningVersion = version; }

    juce::AlertWindow* getAlertWindow() const noexcept { return alertWindow.get(); }
    juce::ThreadWithProgressWindow* getCheckerWindow() const noexcept;
    juce::ThreadWithProgressWindow* getDownloaderWindow() const noexcept;

    class Checker;
    class Downloader;

private:
    void run() override;
    bool isUpdateOffered() const;
    void showAlert (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon, std::function<void (juce::AlertWindow&)> addButtons, std::function<void (int)> onResult);
    void postToMessageThread (std::function<void (Updater&)> action);

    mutable juce::CriticalSection descriptionLock;
    UpdateDescription description;
    juce::String updateInfoUrl, runningVersion;
    juce::File downloadFolder;
    bool updateAlertShowing = false;

    std::unique_ptr<juce::AlertWindow> alertWindow;
    std::unique_ptr<Downloader> downloader;
    std::unique_ptr<Checker> checker;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Updater)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Updater)
};
} // namespace common::updater
