#pragma once

#include <juce_core/juce_core.h>

namespace preferences
{
class PreferencesSection;

/** Supplies the sections one area of the program shows in the preferences
    panel. The panel takes ownership of the sections it is given. */
class PreferencesSectionFactory
{
public:
    virtual ~PreferencesSectionFactory() = default;
    virtual juce::Array<PreferencesSection*> createSections() = 0;
};
} // namespace preferences
