/*
 * Binds four settings (tooltips, automatic updates, verify after export, interface language) to
 * values through a binder, and builds the Interface and Application Settings sections whose
 * controls read and write those values. The constructor only makes the bindings, while
 * createSections adds the controls and can run whenever a panel asks for sections.
 */
#include "MainPreferences.h"

#include "common/updater/Updater.h"
#include "preferences/PreferencesSection.h"

MainPreferences::MainPreferences (common::AppSettings& settingsIn)
    : settings (settingsIn)
    , binder (settingsIn)
    , tooltips (binder.bindBool (common::AppSettings::PidShowTooltips, &common::AppSettings::getShowTooltips, &common::AppSettings::setShowTooltips))
    , autoUpdate (binder.bindBool (common::AppSettings::PidAutoUpdate, &common::AppSettings::getAutoUpdate, &common::AppSettings::setAutoUpdate))
    , verifyAfterExport (binder.bindBool (common::AppSettings::PidVerifyAfterExport, &common::AppSettings::getVerifyAfterExport, &common::AppSettings::setVerifyAfterExport))
    , language (binder.bind (
          common::AppSettings::PidGuiLangId,
          [] (const common::AppSettings& s)
          { return juce::var (s.getGuiLangIdAsIndex() + 1); },
          [] (common::AppSettings& s, const juce::var& v)
          { s.setGuiLangIdWithIndex ((int) v - 1); }))
{
}

juce::Array<preferences::PreferencesSection*> MainPreferences::createSections()
{
    juce::StringArray languageNames;
    // Names in list order, so position n in the combo box is index n.
    for (const auto& entry : settings.getAvailableGuiLangList())
        languageNames.add (entry.displayName);

    auto* interface = new preferences::PreferencesSection ("Interface");
    interface->addToggleButton ("Show tooltips", {}, tooltips);

    auto* application = new preferences::PreferencesSection ("Application Settings");

    // A build without an update address has nothing to check: no switch that does nothing.
    if (common::updater::Updater::isConfiguredInBuild())
        application->addToggleButton ("Check for updates automatically", {}, autoUpdate);

    application->addToggleButton ("Verify after export", {}, verifyAfterExport);

    // The label and its combo box are added as one chained call.
    application->addLabel ("Language", juce::Justification::bottomLeft, {})
        .addComboBox (languageNames, {}, language);

    return { interface, application };
}
