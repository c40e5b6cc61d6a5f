#pragma once

#include "MainCommandTarget.h"
#include "MenuBarReopener.h"
#include "common/LocaleNotifier.h"
#include "padkit/PadkitComponent.h"
#include "padkit/PadkitLookAndFeel.h"
#include "padkit/ui/InterfaceTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The content of the main window: the menu bar, the editor in a scrolling
    viewport, the command manager with the two command targets behind the
    menus, the tooltips and the locale notifier. */
class MainComponent : public juce::Component
{
public:
    /** onQuitRequested runs when the user chooses Exit: the application
        decides how to quit, so nothing below it calls up into it. */
    explicit MainComponent (std::function<void()> onQuitRequested = {});
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int minimumEditorWidth = 1174;
    static constexpr int minimumEditorHeight = 613;

    common::LocaleNotifier& getLocaleNotifier() noexcept { return *localeNotifier; }
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
    MainCommandTarget& getMainCommandTarget() noexcept { return *mainCommandTarget; }
    padkit::PadkitComponent& getEditor() noexcept { return *padkitComponent; }
    juce::MenuBarComponent& getMenuBar() noexcept { return *menuBar; }
    juce::MenuBarModel& getMenuBarModel() noexcept;
    juce::Viewport& getViewport() noexcept { return *viewport; }
    bool hasTooltipWindow() const noexcept;

    class MenuBarModel;
    class TooltipHandler;

private:
    // Look and feel first: it must outlive every component that draws with it.
    std::unique_ptr<padkit::LookAndFeel> lookAndFeel;
    std::unique_ptr<padkit::ui::InterfaceTypeface> interfaceTypeface;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<MainCommandTarget> mainCommandTarget;
    std::unique_ptr<juce::ApplicationCommandTarget> padkitCommandTarget;
    std::unique_ptr<TooltipHandler> tooltipHandler;
    std::unique_ptr<common::LocaleNotifier> localeNotifier;
    std::unique_ptr<MenuBarModel> menuBarModel;
    std::unique_ptr<juce::MenuBarComponent> menuBar;
    std::unique_ptr<MenuBarReopener> menuBarReopener;
    std::unique_ptr<juce::Viewport> viewport;
    std::unique_ptr<padkit::PadkitComponent> padkitComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

/** File and Help, built from the commands so that greying and names follow
    the command targets and the language. */
class MainComponent::MenuBarModel : public juce::MenuBarModel,
                                    public common::LocaleObserver
{
public:
    explicit MenuBarModel (juce::ApplicationCommandManager& commandManager);

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    void onLanguageChanged() override;

    /** Called with the index of each menu as it is built for showing. */
    std::function<void (int)> onMenuOpening;

private:
    juce::ApplicationCommandManager& commandManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarModel)
};

/** Shows tooltips while the "ShowTooltips" setting is on. */
class MainComponent::TooltipHandler : public common::AppSettings::Listener
{
public:
    TooltipHandler();
    ~TooltipHandler() override;

    void onPropertyDidChange (common::AppSettings* settings, const juce::Identifier& key) override;

    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }

    static constexpr int delayMs = 700;

private:
    void update();

    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipHandler)
};
