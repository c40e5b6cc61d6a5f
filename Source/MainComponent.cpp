/*
 * Builds the main window's content and tears it down in a set order. The constructor installs the
 * look and feel and the typeface, places the editor in a viewport under the menu bar, and chains
 * the two command targets so the main target is asked first and passes the rest to the editor's
 * target. The menu model builds File, Edit and Help from command items each time a menu opens, so
 * names and greying come from the targets. A locale notifier, fed by the settings, tells the
 * typeface, the preferences panel, the menu model and the editor about language changes. The
 * tooltip handler makes or removes the tooltip window as the setting changes.
 */
#include "MainComponent.h"

#include "common/updater/Updater.h"
#include "padkit/PadkitCommandTarget.h"

MainComponent::MainComponent (std::function<void()> onQuitRequested)
{
    // The application's look and feel, and the typeface of the interface language.
    lookAndFeel = std::make_unique<padkit::LookAndFeel>();
    // Made the default before any component is created, so all of them draw with it.
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    // The lambda reads the language setting each time it is called, so the typeface follows later
    // changes.
    interfaceTypeface = std::make_unique<padkit::ui::InterfaceTypeface> (*lookAndFeel, []
                                                                         { return common::AppSettingsSingleton::getInstance()->getGuiLangId(); });
    interfaceTypeface->apply();

    // resized does nothing until the menu bar, viewport and editor exist; it is called again at
    // the end.
    setSize (1280, 800);

    menuBar = std::make_unique<juce::MenuBarComponent>();
    addAndMakeVisible (*menuBar);

    padkitComponent = std::make_unique<padkit::PadkitComponent>();
    padkitComponent->setBounds (getLocalBounds());

    viewport = std::make_unique<juce::Viewport>();
    // The viewport does not own the editor; the member does, and the destructor detaches it first.
    viewport->setViewedComponent (padkitComponent.get(), false);
    addAndMakeVisible (*viewport);
    viewport->setBounds (getLocalBounds());
    viewport->setWantsKeyboardFocus (false);

    // The main target needs this one as its next target, so it is created first.
    padkitCommandTarget = padkitComponent->createCommandTarget (commandManager);

    mainCommandTarget = std::make_unique<MainCommandTarget> (commandManager, *padkitCommandTarget, std::move (onQuitRequested));
    // The main target registered its own commands in its constructor; the editor's are registered
    // here.
    commandManager.registerAllCommandsForTarget (padkitCommandTarget.get());

    // Without a configured update-description address there is nothing to check.
    if (common::updater::Updater::isConfiguredInBuild())
        mainCommandTarget->setUpdateCheck ([]
                                           {
                                               // Asks without creating, so checking the status
                                               // never brings an updater into being; only starting
                                               // a check creates it.
                                               auto* updater = common::updater::Updater::getInstanceWithoutCreating();
                                               return updater != nullptr && updater->isProcessing(); },
                                           []
                                           { common::updater::Updater::getInstance()->fetchUpdateInfoAsync(); });
    // Menu commands and key presses start at the main target.
    commandManager.setFirstCommandTarget (mainCommandTarget.get());
    addKeyListener (commandManager.getKeyMappings());

    menuBarModel = std::make_unique<MenuBarModel> (commandManager);
    // The model watches the manager, so every commandStatusChanged refreshes the menus.
    menuBarModel->setApplicationCommandManagerToWatch (&commandManager);
    menuBar->setModel (menuBarModel.get());
    menuBarReopener = std::make_unique<MenuBarReopener> (*menuBar, *menuBarModel);
    // Captures a raw pointer; the destructor clears this callback before the reopener is
    // destroyed.
    menuBarModel->onMenuOpening = [reopener = menuBarReopener.get()] (int index)
    { reopener->menuOpening (index); };

    if (auto* preferences = mainCommandTarget->getPreferencesComponent())
    {
        // Added hidden over the editor's full area; the Preferences command shows it.
        padkitComponent->addChildComponent (*preferences);
        preferences->setBounds (padkitComponent->getLocalBounds());
    }

    tooltipHandler = std::make_unique<TooltipHandler>();

    localeNotifier = std::make_unique<common::LocaleNotifier>();
    localeNotifier->addObserver (interfaceTypeface.get());
    common::AppSettingsSingleton::getInstance()->addListener (localeNotifier.get());

    // The panel is told about language changes only if it implements the observer interface.
    if (auto* preferences = dynamic_cast<common::LocaleObserver*> (mainCommandTarget->getPreferencesComponent()))
        localeNotifier->addObserver (preferences);

    localeNotifier->addObserver (menuBarModel.get());
    padkitComponent->attachLocaleNotifier (localeNotifier.get());

    resized();
}

MainComponent::~MainComponent()
{
    // Does not create the settings again if they are already gone at shutdown.
    if (auto* settings = common::AppSettingsSingleton::getInstanceWithoutCreating())
        settings->removeListener (localeNotifier.get());

    // The notifier goes before its observers, so no change reaches a destroyed one.
    localeNotifier.reset();
    menuBarModel->onMenuOpening = nullptr;
    menuBarReopener.reset();
    menuBar->setModel (nullptr);
    // No command reaches a target while the targets are being destroyed.
    commandManager.setFirstCommandTarget (nullptr);
    removeKeyListener (commandManager.getKeyMappings());

    // The editor goes first (it stops a running long command and writes the
    // data set); the look and feel outlives every component drawn with it.
    viewport->setViewedComponent (nullptr, false);
    padkitComponent.reset();
    viewport.reset();
    menuBar.reset();
    menuBarModel.reset();
    tooltipHandler.reset();

    // Cleared only if it is still the default, before the look and feel member is destroyed.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

juce::MenuBarModel& MainComponent::getMenuBarModel() noexcept { return *menuBarModel; }

bool MainComponent::hasTooltipWindow() const noexcept
{
    return tooltipHandler != nullptr && tooltipHandler->getTooltipWindow() != nullptr;
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId));
}

void MainComponent::resized()
{
    if (menuBar == nullptr || viewport == nullptr || padkitComponent == nullptr)
        return;

    // The menu bar never gets taller than the window.
    const auto menuHeight = juce::jmin (getHeight(), getLookAndFeel().getDefaultMenuBarHeight());
    menuBar->setBounds (0, 0, getWidth(), menuHeight);
    viewport->setBounds (0, menuHeight, getWidth(), juce::jmax (0, getHeight() - menuHeight));
    // The editor keeps its minimum size and the viewport scrolls: in a 1000×700 window with a 24
    // px menu bar it is 1174×676 in a 1000×676 viewport, so only the horizontal scroll bar is
    // needed.
    padkitComponent->setSize (juce::jmax (getWidth(), minimumEditorWidth),
                              juce::jmax (0, juce::jmax (getHeight(), minimumEditorHeight) - menuHeight));

    // The panel follows the editor's size so it keeps covering it.
    if (auto* preferences = mainCommandTarget != nullptr ? mainCommandTarget->getPreferencesComponent() : nullptr)
        preferences->setBounds (padkitComponent->getLocalBounds());
}

//==============================================================================
MainComponent::MenuBarModel::MenuBarModel (juce::ApplicationCommandManager& commandManagerIn)
    : commandManager (commandManagerIn)
{
}

juce::StringArray MainComponent::MenuBarModel::getMenuBarNames()
{
    // Indexes 0, 1 and 2 match the branches of getMenuForIndex.
    return { TRANS ("File"), TRANS ("Edit"), TRANS ("Help") };
}

juce::PopupMenu MainComponent::MenuBarModel::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    // Runs before the menu is built, with the index of the menu about to show.
    if (onMenuOpening != nullptr)
        onMenuOpening (topLevelMenuIndex);

    if (topLevelMenuIndex == 0)
    {
        padkit::PadkitCommandTarget::addPadkitFileMenu (menu, commandManager);
        menu.addSeparator();
        menu.addCommandItem (&commandManager, MainCommandTarget::preferencesCommand);
        menu.addSeparator();
        menu.addCommandItem (&commandManager, MainCommandTarget::exitCommand);
    }
    else if (topLevelMenuIndex == 1)
    {
        padkit::PadkitCommandTarget::addPadkitEditMenu (menu, commandManager);
    }
    else if (topLevelMenuIndex == 2)
    {
        // A page with no address is left out rather than shown greyed for good.
        if (MainCommandTarget::hasManual())
            menu.addCommandItem (&commandManager, MainCommandTarget::manualCommand);
        // Checked on every opening, so an address configured later still shows up.
        if (MainCommandTarget::getPrivacyPolicyUrl().isNotEmpty())
            menu.addCommandItem (&commandManager, MainCommandTarget::privacyPolicyCommand);
        menu.addSeparator();
        // Always listed; greying while the updater is busy comes from the command info.
        menu.addCommandItem (&commandManager, MainCommandTarget::checkForUpdatesCommand);
        menu.addSeparator();
        menu.addCommandItem (&commandManager, MainCommandTarget::aboutCommand);
    }

    return menu;
}

// Nothing to do: each item carries its own command.
void MainComponent::MenuBarModel::menuItemSelected (int, int)
{
    // The command items invoke their commands through the command manager.
}

void MainComponent::MenuBarModel::onLanguageChanged()
{
    // Command names are translated when they are asked for; the menu bar
    // itself must be told to ask again.
    commandManager.commandStatusChanged();
    menuItemsChanged();
}

//==============================================================================
MainComponent::TooltipHandler::TooltipHandler()
{
    // Sets the window to match the setting before listening for changes.
    update();
    common::AppSettingsSingleton::getInstance()->addListener (this);
}

MainComponent::TooltipHandler::~TooltipHandler()
{
    // Does not create the settings again if they are already gone.
    if (auto* settings = common::AppSettingsSingleton::getInstanceWithoutCreating())
        settings->removeListener (this);

    // Removes the window while the handler is still alive, after unsubscribing from the settings.
    tooltipWindow.reset();
}

void MainComponent::TooltipHandler::onPropertyDidChange (common::AppSettings*, const juce::Identifier& key)
{
    if (key == common::AppSettings::PidShowTooltips)
        update();
}

void MainComponent::TooltipHandler::update()
{
    // Always removed first: turning tooltips off leaves none, and turning them on creates a new
    // one with no parent and a 700 ms delay.
    tooltipWindow.reset();

    if (common::AppSettingsSingleton::getInstance()->getShowTooltips())
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, delayMs);
}
