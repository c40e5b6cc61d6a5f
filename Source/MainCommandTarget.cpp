/*
 * Implements the command target behind the File and Help items: the constructor builds the
 * preferences panel from two preference sets, prepares a reusable About box and registers its six
 * commands. getCommandInfo works out names and greying again each time it is asked, and perform
 * carries the commands out. Any command it does not own goes on to nextTarget. Whenever something
 * that decides greying changes (the panel appears or hides, the update check is set),
 * commandStatusChanged is called so menus ask again. The About box gets a fresh licence viewer
 * each time it opens and drops it when dismissed.
 */
#include "MainCommandTarget.h"

#include "MainPreferences.h"
#include "common/AppConstants.h"
#include "common/AppSettings.h"
#include "common/DesktopLauncher.h"
#include "padkit/PadkitPreferences.h"
#include "padkit/ui/DialogHelper.h"
#include "preferences/PreferencesComponent.h"

// The launchers default to the real browser and desktop handler; perform calls only these members,
// so whoever holds the target can swap them.
MainCommandTarget::MainCommandTarget (juce::ApplicationCommandManager& commandManagerIn, juce::ApplicationCommandTarget& nextTargetIn, std::function<void()> onQuitRequested)
    : openUrl ([] (const juce::URL& url)
               { url.launchInDefaultBrowser(); })
    , openFile ([] (const juce::File& file)
                { common::DesktopLauncher::open (file); })
    , commandManager (commandManagerIn)
    , nextTarget (nextTargetIn)
    , quit (std::move (onQuitRequested))
{
    // The editor's sections come first, then the application's.
    auto& settings = *common::AppSettingsSingleton::getInstance();
    auto panel = std::make_unique<preferences::PreferencesComponent>();
    // Both preference objects stay as members for as long as the panel, since the controls in
    // MainPreferences' sections bind to values it holds.
    padkitPreferences = std::make_unique<padkit::PadkitPreferences> (settings);
    mainPreferences = std::make_unique<MainPreferences> (settings);
    panel->addSections (*padkitPreferences);
    panel->addSections (*mainPreferences);
    // Goes through setPreferencesComponent so this target also starts listening to the panel's
    // visibility.
    setPreferencesComponent (std::move (panel));

    aboutBox = std::make_unique<juce::AlertWindow> (common::AppConstants::getAppName(),
                                                    common::AppConstants::getAppVersion() + "\r\n" + "\r\n" + common::AppConstants::getAppCopyright(),
                                                    juce::MessageBoxIconType::NoIcon,
                                                    nullptr);
    // Result code 1 with Return as its key; the modal callback ignores the result.
    aboutBox->addButton (TRANS ("OK"), 1, juce::KeyPress (juce::KeyPress::returnKey));

    // At this point no update check is set, so Check for Updates registers greyed until
    // setUpdateCheck refreshes it.
    commandManager.registerAllCommandsForTarget (this);
}

MainCommandTarget::~MainCommandTarget()
{
    // Stops visibility callbacks before the panel is destroyed with the members.
    if (preferencesComponent != nullptr)
        preferencesComponent->removeComponentListener (this);

    // The viewer member is destroyed before the box, so it is taken out of the box first while
    // both still exist; it relies on the viewer being the last custom component.
    if (aboutBox != nullptr && licenseTextEditor != nullptr)
        aboutBox->removeCustomComponent (aboutBox->getNumCustomComponents() - 1);
}

void MainCommandTarget::setPreferencesComponent (std::unique_ptr<juce::Component> panel)
{
    // Detach from the old panel before the move destroys it.
    if (preferencesComponent != nullptr)
        preferencesComponent->removeComponentListener (this);

    preferencesComponent = std::move (panel);

    if (preferencesComponent != nullptr)
    {
        preferencesComponent->setAlwaysOnTop (true);
        preferencesComponent->addComponentListener (this);
    }

    // Preferences is active only when a panel exists and is hidden, so its greying must be asked
    // again.
    commandManager.commandStatusChanged();
}

void MainCommandTarget::componentVisibilityChanged (juce::Component& component)
{
    // Preferences is offered again once the panel is closed.
    if (&component == preferencesComponent.get())
        commandManager.commandStatusChanged();
}

void MainCommandTarget::setUpdateCheck (std::function<bool()> isBusy, std::function<void()> start)
{
    // Either callback may be empty; getCommandInfo and perform check both before calling.
    isUpdaterBusy = std::move (isBusy);
    startUpdateCheck = std::move (start);
    commandManager.commandStatusChanged();
}

// Trimmed, so an address of only spaces counts as empty and greys the item.
juce::String MainCommandTarget::getManualUrl() { return common::AppConstants::getWebManualUrl().trim(); }
juce::File MainCommandTarget::getLocalManual()
{
    // The manual folder has one subfolder per language id, each holding index.html.
    const auto dir = common::AppConstants::getManualDir();
    const auto language = common::AppSettingsSingleton::getInstance()->getGuiLangId();

    // Tries the interface language, then English: with id "de" it returns dir/de/index.html if
    // present, else dir/en/index.html. An empty id, or one with characters other than letters and
    // hyphens (such as dots or slashes), is skipped, so the id can only name a direct subfolder.
    for (const auto& candidate : { language, juce::String ("en") })
        if (candidate.isNotEmpty() && candidate.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-"))
            if (const auto page = dir.getChildFile (candidate).getChildFile ("index.html"); page.existsAsFile())
                return page;

    // A default File, for which existsAsFile is false.
    return {};
}

// Checks the file system each time, both when the Help menu is built and when the command's status
// is asked.
bool MainCommandTarget::hasManual() { return getManualUrl().isNotEmpty() || getLocalManual().existsAsFile(); }

juce::String MainCommandTarget::getPrivacyPolicyUrl() { return common::AppConstants::getWebPrivacyPolicyUrl().trim(); }

juce::ApplicationCommandTarget* MainCommandTarget::getNextCommandTarget()
{
    // Commands not listed in getAllCommands are looked up in the editor's target.
    return &nextTarget;
}

void MainCommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({ preferencesCommand, exitCommand, manualCommand, privacyPolicyCommand, checkForUpdatesCommand, aboutCommand });
}

void MainCommandTarget::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // Names are translated each time they are asked for, so menus follow the language.
    switch (commandID)
    {
        case preferencesCommand:
            result.setInfo (TRANS ("Preferences"), {}, TRANS ("File"), 0);
            // Greyed while the panel is open; componentVisibilityChanged re-enables it once the
            // panel hides.
            result.setActive (preferencesComponent != nullptr && ! preferencesComponent->isVisible());
            break;
        case exitCommand:
            result.setInfo (TRANS ("Exit"), {}, TRANS ("File"), 0);
            break;
        case manualCommand:
            result.setInfo (TRANS ("Manual"), {}, TRANS ("Help"), 0);
            // Never a dead link: without an address or a manual the item is greyed out.
            result.setActive (hasManual());
            break;
        case privacyPolicyCommand:
            result.setInfo (TRANS ("Privacy Policy"), {}, TRANS ("Help"), 0);
            result.setActive (getPrivacyPolicyUrl().isNotEmpty());
            break;
        case checkForUpdatesCommand:
            result.setInfo (TRANS ("Check for Updates"), {}, TRANS ("Help"), 0);
            // Needs a start callback; the busy test is optional and greys the item only while it
            // answers true.
            result.setActive (startUpdateCheck != nullptr && ! (isUpdaterBusy != nullptr && isUpdaterBusy()));
            break;
        case aboutCommand:
            // The placeholder is replaced after translation, so translators keep {appName} in
            // their text.
            result.setInfo (TRANS ("About {appName}").replace ("{appName}", common::AppConstants::getAppName()), {}, TRANS ("Help"), 0);
            break;
        default:
            // An unknown id gets no info and no keypress.
            return;
    }

    // Key code 0 is produced by no key: the commands have no shortcut.
    result.addDefaultKeypress (0, juce::ModifierKeys::noModifiers);
}

// Every owned command reports itself handled even when its callback or address is missing; only
// foreign ids return false.
bool MainCommandTarget::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
        case preferencesCommand:
            if (preferencesComponent != nullptr)
                preferencesComponent->setVisible (true);
            // Greys Preferences now that the panel is showing.
            commandManager.commandStatusChanged();
            return true;
        case exitCommand:
            if (quit != nullptr)
                quit();
            return true;
        case manualCommand:
            // A web address wins over the installed manual, matching hasManual's order.
            if (getManualUrl().isNotEmpty())
            {
                if (openUrl != nullptr)
                    openUrl (juce::URL (getManualUrl()));
            }
            else if (const auto manual = getLocalManual(); manual.existsAsFile() && openFile != nullptr)
            {
                openFile (manual);
            }
            return true;
        case privacyPolicyCommand:
            if (getPrivacyPolicyUrl().isNotEmpty() && openUrl != nullptr)
                openUrl (juce::URL (getPrivacyPolicyUrl()));
            return true;
        case checkForUpdatesCommand:
            if (startUpdateCheck != nullptr)
                startUpdateCheck();
            return true;
        case aboutCommand:
            showAboutBox();
            return true;
        default:
            return false;
    }
}

void MainCommandTarget::showAboutBox()
{
    // A box already open is left alone, so a second About cannot add a second viewer.
    if (aboutBox == nullptr || aboutBox->isCurrentlyModal())
        return;

    // A new viewer each time, so the licence file is read again on every opening.
    licenseTextEditor = std::make_unique<LicenseTextEditor>();
    aboutBox->addCustomComponent (licenseTextEditor.get());

    // Relabels the first button in the current language, since its text was fixed in the
    // constructor.
    if (auto* button = padkit::ui::DialogHelper::getAlertButton (*aboutBox, 0))
        button->setButtonText (TRANS ("OK"));

    // The box is not deleted on dismissal: it is kept and reused for each About.
    aboutBox->enterModalState (true,
                               juce::ModalCallbackFunction::create ([this] (int)
                                                                    {
                                                                        // Hides, then removes the viewer before destroying
                                                                        // it, so the box never holds a pointer to a
                                                                        // destroyed component.
                                                                        aboutBox->setVisible (false);
                                                                        // The viewer is the last custom component added.
                                                                        aboutBox->removeCustomComponent (aboutBox->getNumCustomComponents() - 1);
                                                                        licenseTextEditor.reset(); }),
                               false);
}

//==============================================================================
MainCommandTarget::LicenseTextEditor::LicenseTextEditor()
{
    const auto file = common::AppConstants::getSoftwareLicenseFile();
    // A missing or unreadable notice leaves the viewer empty.
    text = file.existsAsFile() ? file.loadFileAsString() : juce::String();

    editor = std::make_unique<juce::TextEditor>();
    // Word wrap is on, so long lines break instead of scrolling sideways.
    editor->setMultiLine (true, true);
    editor->setReadOnly (true);
    editor->setCaretVisible (false);
    editor->setScrollbarsShown (true);
    // Sets the text without sending a change notification.
    editor->setText (text, false);
    addAndMakeVisible (*editor);
    updateColours();

    // A default size for the dialog's layout.
    setSize (480, 300);
}

void MainCommandTarget::LicenseTextEditor::lookAndFeelChanged() { updateColours(); }
// findColour follows the parent chain, so colours are read again once the viewer sits in the box.
void MainCommandTarget::LicenseTextEditor::parentHierarchyChanged() { updateColours(); }

void MainCommandTarget::LicenseTextEditor::updateColours()
{
    // Borrows the alert window's colours so the viewer blends into the box, with outlines made
    // invisible.
    editor->setColour (juce::TextEditor::backgroundColourId, findColour (juce::AlertWindow::backgroundColourId));
    editor->setColour (juce::TextEditor::textColourId, findColour (juce::AlertWindow::textColourId));
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    // Recolours the text already present, which a text colour change alone would leave as it was.
    editor->applyColourToAllText (findColour (juce::AlertWindow::textColourId));
}

void MainCommandTarget::LicenseTextEditor::paint (juce::Graphics& g)
{
    const auto font = getLookAndFeel().getAlertWindowFont();
    // The heading band is the font height plus 5: a 15 px font gives a 20 px band with the rule at
    // y 20.
    const auto band = juce::roundToInt (font.getHeight() + 5.0f);

    g.setFont (font);
    g.setColour (findColour (juce::AlertWindow::textColourId));
    // Inset 5 px on each side; jmax keeps the width at 0 when the viewer is narrower than 10 px.
    g.drawText (TRANS ("Licenses"), juce::Rectangle<int> (5, 0, juce::jmax (0, getWidth() - 10), band), juce::Justification::centredLeft);

    g.setColour (findColour (juce::AlertWindow::outlineColourId));
    g.drawHorizontalLine (band, 5.0f, (float) (getWidth() - 5));
}

void MainCommandTarget::LicenseTextEditor::resized()
{
    // Starts 10 px below the rule: with a 15 px font the rule is at 20 and the editor at 30.
    const auto top = juce::roundToInt (getLookAndFeel().getAlertWindowFont().getHeight() + 15.0f);
    editor->setBounds (0, top, getWidth(), juce::jmax (0, getHeight() - top));
}
