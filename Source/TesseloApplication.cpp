#include "TesseloApplication.h"

#include "BinaryData.h"
#include "MainComponent.h"
#include "common/AppConstants.h"
#include "common/AppSettings.h"
#include "common/DesktopLauncher.h"
#include "common/RemovableVolumeList.h"
#include "common/UsageLogger.h"
#include "common/crash/CrashReporter.h"
#include "common/updater/Updater.h"
#include "padkit/dataset/PdkDataSet.h"
#include "padkit/slot/SlotView.h"

namespace
{
// Small enough for a 1280 x 720 desktop with a panel and a title bar; below
// the editor's own minimum it scrolls inside the window.
constexpr int minimumWidth = 1024;
constexpr int minimumHeight = 600;
constexpr int noLimit = 0x3fffffff;

// Room left for the window manager's title bar when the first size is fitted
// to the desktop (the native title bar lies outside the window).
constexpr int titleBarAllowance = 40;

const juce::Identifier windowStateKey ("MainWindowState");
constexpr int placementDelayMs = 300;
} // namespace

const juce::String TesseloApplication::getApplicationName() { return "ZENTO-8 Sample Manager"; }
// The one version, from VERSION through the build, as everywhere else.
const juce::String TesseloApplication::getApplicationVersion() { return common::AppConstants::getAppVersion(); }
// One window per user is kept by InstanceChannel, since the framework's own
// hand-over quits a second start silently on Linux. --separate-instance
// neither hands over to a running copy nor listens for one (the real-window
// tests run beside whatever else the machine runs); the data folder's own
// lock still keeps two writers apart.
bool TesseloApplication::moreThanOneInstanceAllowed()
{
    return true;
}

juce::StringArray TesseloApplication::filesFromCommandLine (const juce::StringArray& args)
{
    juce::StringArray files;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg == "--system-root")
            ++i;
        else if (arg.isNotEmpty() && ! arg.startsWith ("-"))
            files.add (juce::File::getCurrentWorkingDirectory().getChildFile (arg).getFullPathName());
    }

    return files;
}

void TesseloApplication::initialise (const juce::String& commandLine)
{
    const auto args = juce::StringArray::fromTokens (commandLine, true);
    const auto separateInstance = args.contains ("--separate-instance");

    // A running copy takes the files and comes to the front; this start ends.
    if (! separateInstance && InstanceChannel::handOver (filesFromCommandLine (getCommandLineParameterArray())))
    {
        quit();
        return;
    }

    // First, so that a crash anywhere after this leaves a report.
    crashReporterStarted = common::crash::CrashReporter::install (common::AppConstants::getLogDir(),
                                                                  common::AppConstants::getAppName(),
                                                                  common::AppConstants::getAppVersion());

    // --system-root DIR: drives are read from a fake proc/, sys/ and dev/ tree
    // (the real-window tests plug a drive in this way).
    if (const auto index = args.indexOf ("--system-root"); index >= 0 && index + 1 < args.size())
        common::RemovableVolumeList::setDefaultSystemRoots (common::RemovableVolumeList::SystemRoots::under (juce::File::getCurrentWorkingDirectory().getChildFile (args[index + 1].unquoted())));

    // Loads the interface language before the first text is shown.
    common::AppSettingsSingleton::getInstance();

    // A zento8 command changing the data set at the same time would corrupt it.
    projectLock = std::make_unique<common::ProjectLock> (common::AppConstants::getProjectDir());

    if (! projectLock->isLocked())
    {
        juce::AlertWindow::showAsync (makeDataFolderInUseAlert (projectLock->getErrorMessage()), [] (int)
                                      { quit(); });
        return;
    }

    // --no-splash: the window at once (the real-window tests, all but the one
    // that checks the splash).
    const auto withSplash = ! args.contains ("--no-splash");

    if (withSplash)
    {
        int splashSize = 0;
        const auto* splashData = BinaryData::getNamedResource ("splash_png", splashSize);
        const auto splashImage = splashData != nullptr ? juce::ImageCache::getFromMemory (splashData, splashSize)
                                                       : juce::Image();

        splashScreen = new juce::SplashScreen (common::AppConstants::getAppName(), splashImage, false);
        splashScreen->addComponentListener (this);
        // A click does not end the splash early: the window appears when it goes.
        splashScreen->deleteAfterDelay (juce::RelativeTime::seconds (2), false);
    }

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
    mainWindow->setResizeLimits (minimumWidth, minimumHeight, noLimit, noLimit);
    x11EventPump = std::make_unique<X11EventPump>();
    filesToOffer = filesFromCommandLine (getCommandLineParameterArray());

    if (! separateInstance)
        instanceChannel = std::make_unique<InstanceChannel> ([this] (const juce::StringArray& files)
                                                             { bringToFront (files); });

    if (! withSplash)
        showMainWindow();

    common::UsageLogger::appDidInitialize();
    if (common::updater::Updater::isConfiguredInBuild())
        common::updater::Updater::getInstance()->fetchUpdateInfoAtStartup();
}

void TesseloApplication::shutdown()
{
    if (splashScreen != nullptr)
    {
        splashScreen->removeComponentListener (this);
        delete std::exchange (splashScreen, nullptr);
    }

    if (projectLock != nullptr && projectLock->isLocked())
        common::UsageLogger::appWillShutdown (padkit::dataset::PdkDataSet::staticDetectStoredBankCollectionSize(),
                                              common::AppSettingsSingleton::getInstance()->getGuiLangId());

    common::updater::Updater::deleteInstance();

    if (crashReporterStarted)
    {
        common::crash::CrashReporter::leaveBreadcrumb (getApplicationName() + "::shutdown()");
        common::crash::CrashReporter::setShuttingDown (true);
    }

    // Reopens where and as large as it is left; the settings write it when
    // they go, after this.
    if (mainWindow != nullptr)
        common::AppSettingsSingleton::getInstance()->setProperty (windowStateKey, mainWindow->getWindowStateAsString());

    // Deleting the window destroys the editor; records write pending changes then.
    instanceChannel.reset();
    x11EventPump.reset();
    mainWindow.reset();
    projectLock.reset();
}

void TesseloApplication::anotherInstanceStarted (const juce::String&)
{
}

void TesseloApplication::bringToFront (const juce::StringArray& files)
{
    if (mainWindow == nullptr)
        return;

    // While the splash is up the window is not shown yet; it takes the files then.
    if (splashScreen != nullptr)
    {
        filesToOffer.addArray (files);
        return;
    }

    if (mainWindow->isMinimised())
        mainWindow->setMinimised (false);

    mainWindow->setVisible (true);
    mainWindow->toFront (true);
    offerFiles (files);
}

void TesseloApplication::offerFiles (const juce::StringArray& files)
{
    if (files.isEmpty() || mainWindow == nullptr)
        return;

    if (auto* content = dynamic_cast<MainComponent*> (mainWindow->getContentComponent()))
        if (auto* slotView = content->getEditor().getSlotView())
            slotView->onFilesOffered (files);
}

void TesseloApplication::systemRequestedQuit()
{
    quit();
}

void TesseloApplication::componentBeingDeleted (juce::Component& component)
{
    if (&component != splashScreen)
        return;

    splashScreen = nullptr;
    showMainWindow();
}

void TesseloApplication::showMainWindow()
{
    if (mainWindow != nullptr)
    {
        mainWindow->setVisible (true);

        // The window manager places a window as it maps it and tells the
        // framework a moment later; only then is it moved back where it was
        // left (earlier, the framework would take it as already there).
        mainWindow->restoreSavedPlacementAfter (placementDelayMs);
        offerCrashReports();
        offerFiles (std::exchange (filesToOffer, {}));
    }
}

void TesseloApplication::offerCrashReports()
{
    // Each report is offered once: the time of the newest one offered is kept.
    static const juce::Identifier seenKey ("CrashReportsSeenUntil");
    auto* settings = common::AppSettingsSingleton::getInstance();
    const auto logDir = common::AppConstants::getLogDir();
    const auto reports = common::crash::CrashReporter::findReportsSince (logDir, juce::Time ((juce::int64) settings->getProperty (seenKey, 0)));

    if (reports.isEmpty())
        return;

    settings->setProperty (seenKey, reports.getLast().getLastModificationTime().toMilliseconds());

    juce::AlertWindow::showAsync (makeCrashReportOffer().withAssociatedComponent (mainWindow.get()),
                                  [logDir] (int result)
                                  {
                                      if (result == 1)
                                          common::DesktopLauncher::open (logDir);
                                  });
}

juce::MessageBoxOptions TesseloApplication::makeDataFolderInUseAlert (const juce::String& reason)
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::WarningIcon)
        .withTitle (common::AppConstants::getAppName())
        .withMessage (TRANS ("The data folder is in use by another program. Close it and try again.") + "\n\n" + reason)
        .withButton (TRANS ("OK"));
}

juce::MessageBoxOptions TesseloApplication::makeCrashReportOffer()
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::WarningIcon)
        .withTitle (TRANS ("The application quit unexpectedly"))
        .withMessage (TRANS ("A crash report was saved in the log folder. Nothing has been sent.\r\nWould you like to open the folder?"))
        .withButton (TRANS ("Open Folder"))
        .withButton (TRANS ("Close"));
}

//==============================================================================
TesseloApplication::MainWindow::MainWindow (const juce::String& name)
    : juce::DocumentWindow (name,
                            juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::allButtons,
                            false)
{
    // The title bar and resizability are chosen before the window is on the
    // desktop: changing them afterwards re-creates the X window and brings it
    // to the front, which on Linux shows it while the splash screen is up.
    setUsingNativeTitleBar (true);
    // Exit in the menu quits as the close button does.
    setContentOwned (new MainComponent ([this]
                                        { closeButtonPressed(); }),
                     true);
    setResizable (true, true);
    addToDesktop();

    // The window's own icon (_NET_WM_ICON), for task bars and window switchers.
    if (const auto icon = juce::ImageFileFormat::loadFrom (common::AppConstants::getAppIconFile()); icon.isValid())
        if (auto* peer = getPeer())
            peer->setIcon (icon);

    placeOnScreen();
}

bool TesseloApplication::MainWindow::restoreSavedPlacement()
{
    const auto saved = common::AppSettingsSingleton::getInstance()->getProperty (windowStateKey, {}).toString();

    // The framework keeps a restored window on a display that still exists.
    return saved.isNotEmpty() && restoreWindowStateFromString (saved);
}

void TesseloApplication::MainWindow::restoreSavedPlacementAfter (int milliseconds)
{
    // The window's own timer: a quit before it fires leaves nothing pending.
    startTimer (milliseconds);
}

void TesseloApplication::MainWindow::timerCallback()
{
    stopTimer();
    restoreSavedPlacement();
}

void TesseloApplication::MainWindow::placeOnScreen()
{
    if (restoreSavedPlacement())
        return;

    // First start: the designed size, unless the desktop's free area is smaller.
    auto width = getWidth(), height = getHeight();
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        width = juce::jlimit (minimumWidth, width, display->userArea.getWidth());
        height = juce::jlimit (minimumHeight, height, display->userArea.getHeight() - titleBarAllowance);
    }

    centreWithSize (width, height);
}

void TesseloApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
