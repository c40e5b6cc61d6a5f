/*
 * Ties juce::Values to settings both ways: each binding holds a key, a value and a reader and
 * writer. A change of the value writes the setting, and a change of the setting reported by key is
 * read back into the value.
 */
#include "preferences/SettingsValueBinder.h"

namespace preferences
{
SettingsValueBinder::SettingsValueBinder (common::AppSettings& settingsIn)
    : settings (settingsIn)
{
    settings.addListener (this);
}

SettingsValueBinder::~SettingsValueBinder()
{
    settings.removeListener (this);

    for (auto* binding : bindings)
        binding->value.removeListener (this);
}

juce::Value& SettingsValueBinder::bind (const juce::Identifier& key, Reader read, Writer write)
{
    // The value takes the setting's content before the listener is added, so this initial content
    // is not reported as a change.
    auto* binding = bindings.add (new Binding{ key, juce::Value (read (settings)), std::move (read), std::move (write) });
    binding->value.addListener (this);
    return binding->value;
}

juce::Value& SettingsValueBinder::bindBool (const juce::Identifier& key, bool (common::AppSettings::*getter)() const, void (common::AppSettings::*setter) (bool))
{
    // Wraps a getter and setter pair as a reader and writer that convert through var.
    return bind (
        key, [getter] (const common::AppSettings& s)
        { return juce::var ((s.*getter)()); },
        [setter] (common::AppSettings& s, const juce::var& v)
        { (s.*setter) ((bool) v); });
}

void SettingsValueBinder::valueChanged (juce::Value& value)
{
    for (auto* binding : bindings)
    {
        // Only a real change is written: copying a setting back into its
        // value must not write it once more.
        if (binding->value.refersToSameSourceAs (value) && binding->read (settings) != value.getValue())
            binding->write (settings, value.getValue());
    }
}

void SettingsValueBinder::onPropertyDidChange (common::AppSettings*, const juce::Identifier& key)
{
    for (auto* binding : bindings)
        if (binding->key == key)
            binding->value = binding->read (settings);
}
} // namespace preferences
