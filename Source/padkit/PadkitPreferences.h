#pragma once

#include "preferences/PreferencesSectionFactory.h"
#include "preferences/SettingsValueBinder.h"

namespace padkit
{
/** The editor's section of the preferences panel: the confirmations asked
    before overwriting and deleting list items, and whether an assigned sample
    starts at its first sound. */
class PadkitPreferences : public preferences::PreferencesSectionFactory
{
public:
    explicit PadkitPreferences (common::AppSettings& settings);

    juce::Array<preferences::PreferencesSection*> createSections() override;

private:
    preferences::SettingsValueBinder binder;
    juce::Value& overwriteConfirmation;
    juce::Value& deleteConfirmation;
    juce::Value& trimSilenceOnAssign;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadkitPreferences)
};
} // namespace padkit
