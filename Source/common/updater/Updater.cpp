/*
 * Checks a published update description and, when it names a newer version, offers, downloads and
 * launches the installer. A check starts either on the Updater's own thread shortly after startup,
 * or in a Checker progress window on request; both run fetchUpdateInfo off the message thread,
 * which stores the parsed description under descriptionLock. Every dialog goes through showAlert,
 * which builds the window later on the message thread via postToMessageThread. Accepting the offer
 * starts a Downloader, whose outcome calls back into one of the onDownload handlers.
 */
#include "common/updater/Updater.h"

#include "common/AppConstants.h"
#include "common/AppSettings.h"
#include "common/CheckedFileWriter.h"
#include "common/DesktopLauncher.h"
#include "common/ThreadRules.h"

#include <juce_cryptography/juce_cryptography.h>

namespace common::updater
{
namespace
{
    constexpr int connectionTimeoutMs = 3000;
    // Time given to a worker thread to stop once asked, in milliseconds.
    constexpr int stopTimeoutMs = 10000;
    constexpr int startupDelayStepMs = 500;
    // Four steps of 500 ms delay the startup check by two seconds while still noticing a stop
    // request every half second.
    constexpr int startupDelaySteps = 4;
    // 1 MiB limit on the description text, whether it comes from a local file or the network.
    constexpr int maxDescriptionBytes = 1024 * 1024;
    // 2 GiB; the download fails as soon as more than this has arrived.
    constexpr juce::int64 maxInstallerBytes = (juce::int64) 2 * 1024 * 1024 * 1024;
    constexpr int downloadBlockBytes = 64 * 1024;

    // Ids of every interface language the settings offer; release notes are kept for these only.
    juce::StringArray languageIds()
    {
        juce::StringArray ids;
        for (const auto& entry : AppSettingsSingleton::getInstance()->getAvailableGuiLangList())
            ids.add (entry.langId);
        return ids;
    }

    // The button the alert suggests is drawn white with black text.
    void highlightFirstButton (juce::AlertWindow& alert)
    {
        // Only the first TextButton child found is recoloured.
        for (auto* child : alert.getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
            {
                button->setColour (juce::TextButton::buttonColourId, juce::Colours::white);
                button->setColour (juce::TextButton::textColourOffId, juce::Colours::black);
                return;
            }
        }
    }
} // namespace

// Settings key holding the version the user chose to skip; only automatic offers consult it.
const juce::Identifier Updater::PidSkipThisVersion ("SkipThisVersion");

//==============================================================================
class Updater::Checker : public juce::ThreadWithProgressWindow
{
public:
    explicit Checker (Updater& ownerIn)
        : juce::ThreadWithProgressWindow (TRANS ("Checking for Updates..."), true, false, stopTimeoutMs)
        , owner (ownerIn)
    {
    }

    void run() override
    {
        // A negative progress shows an indeterminate bar, since the fetch reports no progress of
        // its own.
        setProgress (-1.0);
        fetched = owner.fetchUpdateInfo();
    }

    // Runs on the message thread after run; passing true makes the failure and up-to-date dialogs
    // appear, because this check was requested by the user.
    void threadComplete (bool) override
    {
        if (! fetched)
            owner.onUpdateCheckFailed (true);
        else if (owner.isUpdateOffered())
            owner.onUpdateAvailable (false);
        else
            owner.onNoUpdateAvailable (true);
    }

private:
    Updater& owner;
    // Atomic because it is written on the window's thread and read in threadComplete.
    std::atomic<bool> fetched{ false };
};

//==============================================================================
/** Streams the installer into a checked file beside its final name, then
    compares its SHA-256 with the published one. The file is kept only when
    the download completed with status 200 and the checksum matched. */
class Updater::Downloader : public juce::ThreadWithProgressWindow
{
public:
    // notVerified means the bytes arrived but the published checksum was empty or different; the
    // file has been deleted by then.
    enum class Outcome
    {
        failed,
        notVerified,
        succeeded
    };

    Downloader (Updater& ownerIn, const juce::String& addressIn, const juce::File& targetIn, const juce::String& expectedSha256In)
        : juce::ThreadWithProgressWindow (TRANS ("Downloading updater..."), true, true, stopTimeoutMs)
        , owner (ownerIn)
        , address (addressIn)
        , target (targetIn)
        , expectedSha256 (expectedSha256In)
    {
    }

    void run() override
    {
        reportProgress (0, 0);
        outcome = download();
    }

    void threadComplete (bool userPressedCancel) override
    {
        // A cancel can come after the file was committed, so the file is deleted here as well.
        if (userPressedCancel)
        {
            target.deleteFile();
            owner.onDownloadCanceled();
        }
        else if (outcome == Outcome::succeeded)
            owner.onDownloadSucceeded (target);
        else if (outcome == Outcome::notVerified)
            owner.onDownloadNotVerified();
        else
            owner.onDownloadFailed();
    }

private:
    Outcome download()
    {
        int statusCode = 0;
        auto stream = juce::URL (address).createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                                 .withConnectionTimeoutMs (connectionTimeoutMs)
                                                                 .withStatusCode (&statusCode));

        // Any final status but 200 fails before a file is created.
        if (stream == nullptr || statusCode != 200)
            return Outcome::failed;

        // Negative or zero when the server sends no length; progress then stays indeterminate and
        // the completeness check below is skipped.
        const auto total = stream->getTotalLength();
        CheckedFileWriter writer (target);
        juce::HeapBlock<char> block (downloadBlockBytes);
        juce::int64 received = 0;

        // When the checked file could not be opened the loop never runs, received stays 0 and the
        // download fails below.
        while (writer.openedOk() && ! stream->isExhausted())
        {
            if (threadShouldExit())
                return Outcome::failed; // the writer removes what it wrote

            const auto n = stream->read (block.get(), downloadBlockBytes);
            if (n < 0)
                return Outcome::failed;
            if (n == 0)
                break;

            received += n;
            // The limit is tested before writing, so the file never holds more than 2 GiB.
            if (received > maxInstallerBytes || ! writer.getStream().write (block.get(), (size_t) n))
                return Outcome::failed;

            reportProgress (received, total);
        }

        // A connection that broke off early is no installer.
        if ((total > 0 && received != total) || received == 0 || writer.commit().failed())
            return Outcome::failed;

        // The hash is taken from the committed file on disk, so it covers exactly the bytes that
        // were kept.
        const auto actual = juce::SHA256 (target).toHexString().toLowerCase();
        // An empty published checksum counts as a mismatch, so an installer without one is
        // deleted.
        if (expectedSha256.isEmpty() || actual != expectedSha256)
        {
            target.deleteFile();
            return Outcome::notVerified;
        }

        return Outcome::succeeded;
    }

    void reportProgress (juce::int64 bytes, juce::int64 total)
    {
        // With no known length the size reads "- MB"; 3145728 bytes read "3.0 MB".
        setStatusMessage (TRANS ("Downloading the latest version.\r\nFile size : {bytes}\r\nThe application will automatically close when the download is complete.")
                              .replace ("{bytes}", total < 1 ? juce::String ("- MB") : formatByteSize (total)));
        // The bar shows received over total, for example 1 MiB of 4 MiB as 0.25.
        setProgress (total < 1 ? -1.0 : (double) bytes / (double) total);
    }

    Updater& owner;
    const juce::String address;
    const juce::File target;
    const juce::String expectedSha256;
    // Atomic for the same reason as the checker's flag; it stays failed unless download returns
    // otherwise.
    std::atomic<Outcome> outcome{ Outcome::failed };
};

//==============================================================================
JUCE_IMPLEMENT_SINGLETON (Updater)

Updater::Updater()
    : juce::Thread ("Updater")
    , openInstaller (DesktopLauncher::open)
    , revealInstaller ([] (const juce::File& file)
                       { DesktopLauncher::open (file.getParentDirectory()); })
    , requestQuit ([]
                   {
        // The quit request is dropped when no application instance exists.
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit(); })
    , updateInfoUrl (AppConstants::getUpdateInfoUrl().trim())
    , runningVersion (AppConstants::getAppVersion())
    , downloadFolder (juce::File::getSpecialLocation (juce::File::tempDirectory))
{
}

Updater::~Updater()
{
    // The startup-check thread is stopped first, so no fetch touches the members while the windows
    // are destroyed and the singleton pointer is cleared.
    stopThread (stopTimeoutMs);
    checker.reset();
    downloader.reset();
    alertWindow.reset();
    clearSingletonInstance();
}

bool Updater::isConfigured() const { return updateInfoUrl.isNotEmpty(); }
// Reads the address built into the application, not one set through setUpdateInfoUrl.
bool Updater::isConfiguredInBuild() { return AppConstants::getUpdateInfoUrl().trim().isNotEmpty(); }
void Updater::setUpdateInfoUrl (const juce::String& address) { updateInfoUrl = address.trim(); }
void Updater::setDownloadFolder (const juce::File& folder) { downloadFolder = folder; }

UpdateDescription Updater::getDescription() const
{
    // A copy is returned under the lock because worker threads replace description while the
    // message thread reads it.
    const juce::ScopedLock sl (descriptionLock);
    return description;
}

juce::ThreadWithProgressWindow* Updater::getCheckerWindow() const noexcept { return checker.get(); }
juce::ThreadWithProgressWindow* Updater::getDownloaderWindow() const noexcept { return downloader.get(); }

void Updater::fetchUpdateInfoAtStartup()
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // Skipped when no address is set, automatic updates are off in the settings, an offer is on
    // screen, or the startup check is already running.
    if (! isConfigured() || ! AppSettingsSingleton::getInstance()->getAutoUpdate() || updateAlertShowing || isThreadRunning())
        return;

    startThread();
}

void Updater::fetchUpdateInfoAsync()
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // Refused while either kind of check runs or an offer is on screen.
    if (isThreadRunning() || updateAlertShowing || (checker != nullptr && checker->isThreadRunning()))
        return;

    // Replacing checker destroys an earlier window whose check has finished.
    checker = std::make_unique<Checker> (*this);
    checker->launchThread();
}

bool Updater::isProcessing() const
{
    return isThreadRunning() || (checker != nullptr && checker->isThreadRunning()) || (downloader != nullptr && downloader->isThreadRunning());
}

void Updater::run()
{
    for (int i = 0; i < startupDelaySteps; ++i)
    {
        wait (startupDelayStepMs);
        if (threadShouldExit())
            return;
    }

    // The offer is posted because run is on the Updater's own thread; true marks it automatic,
    // which honours a skipped version and adds the Remind and Skip buttons.
    if (fetchUpdateInfo() && ! threadShouldExit() && isUpdateOffered())
        postToMessageThread ([] (Updater& u)
                             { u.onUpdateAvailable (true); });
}

bool Updater::fetchUpdateInfo()
{
    const juce::URL url (updateInfoUrl);
    juce::String text;

    if (updateInfoUrl.isEmpty())
        return false;

    // A local file address is read directly, and refused when missing or above 1 MiB.
    if (url.isLocalFile())
    {
        const auto file = url.getLocalFile();
        if (! file.existsAsFile() || file.getSize() > maxDescriptionBytes)
            return false;
        text = file.loadFileAsString();
    }
    else
    {
        int statusCode = 0;
        // Redirects are not followed, so a redirect's status is not 200 and the fetch fails.
        auto stream = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                 .withConnectionTimeoutMs (connectionTimeoutMs)
                                                 .withNumRedirectsToFollow (0)
                                                 .withStatusCode (&statusCode));
        if (stream == nullptr || statusCode != 200)
            return false;

        juce::MemoryBlock body;
        // Asking for one byte more than the limit detects an oversized body without reading the
        // rest of it.
        stream->readIntoMemoryBlock (body, maxDescriptionBytes + 1);
        if (body.getSize() > (size_t) maxDescriptionBytes)
            return false;
        text = body.toString();
    }

    UpdateDescription parsed;
    // Parsing into a local keeps the previous description when the new text fails.
    if (UpdateDescription::parse (text, languageIds(), parsed).failed())
        return false;

    const juce::ScopedLock sl (descriptionLock);
    description = std::move (parsed);
    return true;
}

bool Updater::isUpdateOffered() const
{
    const auto latest = getDescription();
    // An offer needs a strictly greater version and an installer address that looks like a web
    // address.
    return isVersionGreater (latest.version, runningVersion) && juce::URL::isProbablyAWebsiteURL (latest.installerUrl);
}

// Compares the dot-separated parts in order as text and returns at the first part that differs:
// "1.3.0" against "1.2.9" stops at the second part, "3" above "2", giving true. Equal strings, or
// strings whose shared leading parts all match, give false.
bool Updater::isVersionGreater (const juce::String& a, const juce::String& b)
{
    const auto left = juce::StringArray::fromTokens (a, ".", {});
    const auto right = juce::StringArray::fromTokens (b, ".", {});

    if (a.isEmpty() || b.isEmpty())
        return false;

    for (int i = 0; i < juce::jmin (left.size(), right.size()); ++i)
    {
        const auto order = left[i].compare (right[i]);
        if (order != 0)
            return order > 0;
    }

    return false;
}

// Divides by 1024 until the value is below 1024 or the unit is GB: 500 gives "500.0 B", 1536 gives
// "1.5 KB".
juce::String Updater::formatByteSize (juce::int64 bytes)
{
    if (bytes < 1024)
        return juce::String::formatted ("%.1f", (double) bytes) + " B";

    static const char* const units[] = { "KB", "MB", "GB" };
    auto value = (double) bytes / 1024.0;
    int unit = 0;

    while (unit < 2 && value >= 1024.0)
    {
        value /= 1024.0;
        ++unit;
    }

    return juce::String::formatted ("%.1f", value) + " " + units[unit];
}

// Builds a file name from the last path part of the address after unescaping: every character
// other than ASCII letters, digits, '.', '-' and '_' becomes '_', so "My%20App.deb" gives
// "My_App.deb" and no separator can appear. Leading dots are dropped and an empty result becomes
// "installer".
juce::String Updater::installerFileName (const juce::String& address)
{
    const auto path = juce::URL (address).getFileName();
    juce::String name;

    for (auto c : juce::URL::removeEscapeChars (path))
        name << ((c < 128 && juce::CharacterFunctions::isLetterOrDigit (c)) || c == '.' || c == '-' || c == '_' ? c : (juce::juce_wchar) '_');

    name = name.trimCharactersAtStart (".");
    return name.isEmpty() ? juce::String ("installer") : name;
}

bool Updater::downloadUpdater (const juce::String& address)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // Returns false only while a download runs; otherwise true, even when the failure dialog is
    // shown instead of a download.
    if (downloader != nullptr && downloader->isThreadRunning())
        return false;

    const auto target = downloadFolder.getChildFile (installerFileName (address));
    downloader.reset();

    // A leftover file or folder of that name is removed first; when that fails the failure dialog
    // is shown and no download starts.
    if (target.exists() && ! target.deleteRecursively())
    {
        onDownloadFailed();
        return true;
    }

    // The expected checksum is copied from the description held when the download starts.
    downloader = std::make_unique<Downloader> (*this, address, target, getDescription().sha256);
    downloader->launchThread();
    return true;
}

//==============================================================================
void Updater::postToMessageThread (std::function<void (Updater&)> action)
{
    // The weak reference turns the posted action into nothing once the Updater is destroyed.
    juce::WeakReference<Updater> weak (this);
    juce::MessageManager::callAsync ([weak, action = std::move (action)]
                                     {
        if (auto* self = weak.get())
            action (*self); });
}

void Updater::showAlert (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon, std::function<void (juce::AlertWindow&)> addButtons, std::function<void (int)> onResult)
{
    // Posted even when called on the message thread, so worker threads can use it and the window
    // is always created on the message thread.
    postToMessageThread ([=] (Updater& u)
                         {
        // A new alert replaces the one shown; the old one's callback still
        // runs (with 0) so that its state is cleared, but hides nothing.
        u.alertWindow = std::make_unique<juce::AlertWindow> (title, message, icon, nullptr);
        addButtons (*u.alertWindow);
        juce::WeakReference<Updater> weak (&u);
        const auto* shown = u.alertWindow.get();
        u.alertWindow->enterModalState (true, juce::ModalCallbackFunction::create ([weak, shown, onResult] (int result)
                                                                                   {
            if (auto* self = weak.get())
            {
                if (self->alertWindow.get() == shown)
                    self->alertWindow->setVisible (false);
                onResult (result);
            } }),
                                        false); });
}

void Updater::onUpdateAvailable (bool automatic)
{
    const auto latest = getDescription();
    auto* settings = AppSettingsSingleton::getInstance();

    // Only automatic offers honour the skipped version; a requested check always shows the offer.
    if (automatic && settings->getProperty (PidSkipThisVersion, {}).toString().isNotEmpty()
        && settings->getProperty (PidSkipThisVersion, {}).toString() == latest.version)
        return;

    // Notes are looked up by the current interface language; a language without an entry shows no
    // notes section.
    const auto found = latest.releaseNotes.find (settings->getGuiLangId());
    const auto notes = found != latest.releaseNotes.end() ? found->second : juce::String();

    auto message = TRANS ("Current version: {version}").replace ("{version}", runningVersion) + "\r\n"
                   + TRANS ("New version: {version}").replace ("{version}", latest.version) + "\r\n" + "\r\n";
    if (notes.isNotEmpty())
        message << TRANS ("Release Notes:") << "\r\n"
                << notes << "\r\n"
                << "\r\n";
    message << TRANS ("Would you like to update now?");

    // Set before showing, so checks started in the meantime are refused until the alert returns a
    // result.
    updateAlertShowing = true;
    showAlert (
        TRANS ("A new version is available"), message, juce::MessageBoxIconType::QuestionIcon, [automatic] (juce::AlertWindow& alert)
        {
            // Results are 1 to update, 0 for later or close (also Escape), and 2 to skip this
            // version.
            alert.addButton (TRANS ("Update Now"), 1, juce::KeyPress (juce::KeyPress::returnKey));
            if (automatic)
            {
                alert.addButton (TRANS ("Remind Me Later"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
                alert.addButton (TRANS ("Skip This Version"), 2);
            }
            else
                alert.addButton (TRANS ("Close"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
            highlightFirstButton (alert); },
        [this, latest] (int result)
        {
            // Cleared for any result, including 0 from an alert that was replaced.
            updateAlertShowing = false;
            if (result == 2)
                AppSettingsSingleton::getInstance()->setProperty (PidSkipThisVersion, latest.version);
            else if (result == 1)
                downloadUpdater (latest.installerUrl); });
}

void Updater::onNoUpdateAvailable (bool show)
{
    // Only checks requested by the user pass true.
    if (show)
        showOkDialog ("Up to Date", "No updates are currently available.");
}

void Updater::onUpdateCheckFailed (bool show)
{
    if (show)
        showOkDialog ("Unable to Check for Updates", "Unable to retrieve update information.\r\nPlease try again later.");
}

void Updater::showOkDialog (const juce::String& title, const juce::String& message)
{
    // Title and message are translated here, so callers pass the untranslated text.
    showAlert (
        TRANS (title), TRANS (message), juce::MessageBoxIconType::NoIcon, [] (juce::AlertWindow& alert)
        { alert.addButton (TRANS ("OK"), 1, juce::KeyPress (juce::KeyPress::returnKey)); },
        [] (int) {});
}

void Updater::onDownloadSucceeded (const juce::File& file)
{
    // When the installer opens, the application is asked to quit; otherwise the user is offered
    // its folder.
    if (openInstaller != nullptr && openInstaller (file))
    {
        if (requestQuit != nullptr)
            requestQuit();
        return;
    }

    showAlert (
        TRANS ("Failed to Launch Updater"), TRANS ("The updater could not be launched automatically.\r\nPlease open the folder and run it manually."), juce::MessageBoxIconType::NoIcon, [] (juce::AlertWindow& alert)
        {
            alert.addButton (TRANS ("Open Folder"), 1, juce::KeyPress (juce::KeyPress::returnKey));
            alert.addButton (TRANS ("OK"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
            highlightFirstButton (alert); },
        [this, file] (int result)
        {
            if (result == 1 && revealInstaller != nullptr)
                revealInstaller (file); });
}

void Updater::onDownloadCanceled()
{
    showOkDialog ("Download Canceled", "The updater download has been canceled.\r\nTo update again, select [Check for Updates] from the [Help] menu.");
}

void Updater::onDownloadFailed()
{
    showOkDialog ("Download Error", "Download failed.\r\nPlease try again later.");
}

void Updater::onDownloadNotVerified()
{
    showOkDialog ("Download Error", "The downloaded file does not match its published checksum and was deleted.\r\nPlease try again later.");
}
} // namespace common::updater
