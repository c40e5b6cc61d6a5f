#pragma once

#include "InstanceChannel.h"
#include "X11EventPump.h"
#include "common/ProjectLock.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The application object: splash screen, main window, start-up and shut-down order. */
class TesseloApplication : public juce::JUCEApplication,
                           private juce::ComponentListener
{
public:
    TesseloApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    /** The two alerts the application itself shows: the data folder held by
        another program, and the offer of crash reports left by a crash. */
    static juce::MessageBoxOptions makeDataFolderInUseAlert (const juce::String& reason);
    static juce::MessageBoxOptions makeCrashReportOffer();

    class MainWindow : public juce::DocumentWindow,
                       private juce::Timer
    {
    public:
        explicit MainWindow (const juce::String& name);
        void closeButtonPressed() override;

        /** Where and as large as the window was left; false when nothing was kept. */
        bool restoreSavedPlacement();

        /** The same, once that time has passed; nothing if the window goes first. */
        void restoreSavedPlacementAfter (int milliseconds);

    private:
        void placeOnScreen();
        void timerCallback() override;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

    /** The files the command line's arguments name (those that are not
        options), as absolute paths from the current folder. */
    static juce::StringArray filesFromCommandLine (const juce::StringArray& args);

private:
    void componentBeingDeleted (juce::Component& component) override;
    void showMainWindow();
    void offerCrashReports();

    /** A second start's request: the window comes to the front and the
        files are offered to the selected slot. */
    void bringToFront (const juce::StringArray& files);
    void offerFiles (const juce::StringArray& files);

    std::unique_ptr<common::ProjectLock> projectLock; // one writer of the data set at a time
    std::unique_ptr<X11EventPump> x11EventPump;       // X events Xlib read early are handled at once
    juce::SplashScreen* splashScreen = nullptr;       // deletes itself; we are told through the listener
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<InstanceChannel> instanceChannel; // a second start raises this window
    juce::StringArray filesToOffer;                   // until the window shows
    bool crashReporterStarted = false;
};
