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

namespace
{
constexpr int minimumWidth = 1280;
constexpr int minimumHeight = 800;
constexpr int noLimit = 0x3fffffff;
} // namespace

const juce::String TesseloApplication::getApplicationName() { return "ZENTO-8 Sample Manager"; }
const juce::String TesseloApplication::getApplicationVersion() { return "1.0.0.0336"; }
// --separate-instance: neither hands over to a running copy nor is stopped by
// one (the real-window tests run beside whatever else the machine runs); the
// data folder's own lock still keeps two writers apart.
bool TesseloApplication::moreThanOneInstanceAllowed()
{
    return getCommandLineParameterArray().contains ("--separate-instance");
}

void TesseloApplication::initialise (const juce::String& commandLine)
{
    // First, so that a crash anywhere after this leaves a report.
    crashReporterStarted = common::crash::CrashReporter::install (common::AppConstants::getLogDir(),
                                                                  common::AppConstants::getAppName(),
                                                                  common::AppConstants::getAppVersion());

    // --system-root DIR: drives are read from a fake proc/, sys/ and dev/ tree
    // (the real-window tests plug a drive in this way).
    const auto args = juce::StringArray::fromTokens (commandLine, true);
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

    // Deleting the window destroys the editor; records write pending changes then.
    mainWindow.reset();
    projectLock.reset();
}

void TesseloApplication::anotherInstanceStarted (const juce::String&)
{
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
        offerCrashReports();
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
    setContentOwned (new MainComponent(), true);
    setResizable (true, true);
    addToDesktop();
    centreWithSize (getWidth(), getHeight());
}

void TesseloApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
