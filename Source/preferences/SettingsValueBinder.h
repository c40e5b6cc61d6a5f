#pragma once

#include "common/AppSettings.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace preferences
{
/** Keeps juce::Values and settings in step both ways: a control that changes
    its value writes the setting at once, and a setting changed elsewhere is
    copied back into the value (so an open panel follows it).

    Message thread only. The settings must outlive the binder. */
class SettingsValueBinder : private juce::Value::Listener,
                            private common::AppSettings::Listener
{
public:
    using Reader = std::function<juce::var (const common::AppSettings&)>;
    using Writer = std::function<void (common::AppSettings&, const juce::var&)>;

    explicit SettingsValueBinder (common::AppSettings& settings);
    ~SettingsValueBinder() override;

    /** Binds a new value to a setting and returns it, holding the setting's
        current content. */
    juce::Value& bind (const juce::Identifier& key, Reader read, Writer write);

    /** A boolean setting with its getter and setter. */
    juce::Value& bindBool (const juce::Identifier& key, bool (common::AppSettings::*getter)() const, void (common::AppSettings::*setter) (bool));

private:
    struct Binding
    {
        juce::Identifier key;
        juce::Value value;
        Reader read;
        Writer write;
    };

    void valueChanged (juce::Value& value) override;
    void onPropertyDidChange (common::AppSettings* settings, const juce::Identifier& key) override;

    common::AppSettings& settings;
    juce::OwnedArray<Binding> bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsValueBinder)
};
} // namespace preferences
