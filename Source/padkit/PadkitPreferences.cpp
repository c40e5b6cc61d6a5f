/*
 * Builds the editor's section of the preferences panel from three boolean application settings.
 * The constructor binds each setting's getter and setter through the SettingsValueBinder and keeps
 * a juce::Value for each, and createSections hands those same Values to the section's toggle
 * buttons.
 */
#include "padkit/PadkitPreferences.h"

#include "preferences/PreferencesSection.h"

namespace padkit
{
// binder is declared before the three Value references, so it is built first and each bindBool
// call below finds it ready; reordering the members would break that.
PadkitPreferences::PadkitPreferences (common::AppSettings& settings)
    : binder (settings)
    , overwriteConfirmation (binder.bindBool (common::AppSettings::PidWarnOverwriting, &common::AppSettings::getWarnOverwriting, &common::AppSettings::setWarnOverwriting))
    , deleteConfirmation (binder.bindBool (common::AppSettings::PidWarnDeleting, &common::AppSettings::getWarnDeleting, &common::AppSettings::setWarnDeleting))
    , trimSilenceOnAssign (binder.bindBool (common::AppSettings::PidTrimSilenceOnAssign, &common::AppSettings::getTrimSilenceOnAssign, &common::AppSettings::setTrimSilenceOnAssign))
{
}

juce::Array<preferences::PreferencesSection*> PadkitPreferences::createSections()
{
    // Allocated with new and returned as a raw pointer, so its lifetime rests with whoever calls
    // createSections.
    auto* section = new preferences::PreferencesSection ("List Item Operation Settings");
    // addToggleButton returns the section, which lets the three buttons be added in one chain, in
    // this order.
    section->addToggleButton ("Confirm when overwriting", {}, overwriteConfirmation)
        .addToggleButton ("Confirm when deleting", {}, deleteConfirmation)
        .addToggleButton ("Trim leading silence on assign", {}, trimSilenceOnAssign);
    return { section };
}
} // namespace padkit
