#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

class MainPreferences;
namespace padkit
{
class PadkitPreferences;
}

/** Answers the application's menu commands (preferences, exit, web pages,
    update check, About box) and passes the rest on to the editor's target. */
class MainCommandTarget : public juce::ApplicationCommandTarget,
                          private juce::ComponentListener
{
public:
    enum CommandIDs
    {
        preferencesCommand = 5,
        exitCommand = 6,
        manualCommand = 7,
        privacyPolicyCommand = 8,
        checkForUpdatesCommand = 9,
        aboutCommand = 10
    };

    /** onQuitRequested is what Exit does (nothing when empty). */
    MainCommandTarget (juce::ApplicationCommandManager& commandManager, juce::ApplicationCommandTarget& nextTarget, std::function<void()> onQuitRequested);
    ~MainCommandTarget() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    /** The preferences panel (a preferences::PreferencesComponent unless
        replaced); null keeps Preferences greyed out. */
    juce::Component* getPreferencesComponent() const noexcept { return preferencesComponent.get(); }
    void setPreferencesComponent (std::unique_ptr<juce::Component> panel);

    /** The update check: whether it is busy, and how to start it. Without them
        Check for Updates stays greyed out. */
    void setUpdateCheck (std::function<bool()> isBusy, std::function<void()> start);

    /** The web addresses; an empty one greys its item out. */
    static juce::String getManualUrl();
    static juce::String getPrivacyPolicyUrl();

    /** The manual shipped with the application, in the interface language
        where it has been translated, else in English; a non-existent file
        when none is installed. Help > Manual opens it when no web address
        is configured. */
    static juce::File getLocalManual();

    /** A web address or a local manual: Help > Manual has something to open. */
    static bool hasManual();

    juce::AlertWindow* getAboutBox() const noexcept { return aboutBox.get(); }

    class LicenseTextEditor;
    LicenseTextEditor* getLicenseTextEditor() const noexcept { return licenseTextEditor.get(); }

    /** Opens an address in the default browser; tests replace it. */
    std::function<void (const juce::URL&)> openUrl;

    /** Opens a local file with the desktop's handler; tests replace it. */
    std::function<void (const juce::File&)> openFile;

private:
    void showAboutBox();
    void componentVisibilityChanged (juce::Component& component) override;

    juce::ApplicationCommandManager& commandManager;
    juce::ApplicationCommandTarget& nextTarget;
    const std::function<void()> quit;
    std::unique_ptr<juce::Component> preferencesComponent;
    std::unique_ptr<padkit::PadkitPreferences> padkitPreferences;
    std::unique_ptr<MainPreferences> mainPreferences;
    std::function<bool()> isUpdaterBusy;
    std::function<void()> startUpdateCheck;
    std::unique_ptr<juce::AlertWindow> aboutBox;
    std::unique_ptr<LicenseTextEditor> licenseTextEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainCommandTarget)
};

/** The software licence notice below a "Licenses" heading, read-only. */
class MainCommandTarget::LicenseTextEditor : public juce::Component
{
public:
    LicenseTextEditor();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

    juce::String getText() const { return text; }

private:
    void updateColours();

    juce::String text;
    // A text editor rather than a code viewer: it wraps the long lines of the notice.
    std::unique_ptr<juce::TextEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LicenseTextEditor)
};
