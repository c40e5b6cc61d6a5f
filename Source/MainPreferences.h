#pragma once

#include "preferences/PreferencesSectionFactory.h"
#include "preferences/SettingsValueBinder.h"

/** The application's sections of the preferences panel: tooltips, automatic
    update checks, the read-back after export and the interface language. */
class MainPreferences : public preferences::PreferencesSectionFactory
{
public:
    explicit MainPreferences (common::AppSettings& settings);

    juce::Array<preferences::PreferencesSection*> createSections() override;

private:
    common::AppSettings& settings;
    preferences::SettingsValueBinder binder;
    juce::Value& tooltips;
    juce::Value& autoUpdate;
    juce::Value& verifyAfterExport;
    juce::Value& language; // the table index + 1, the combo box's item id

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPreferences)
};
