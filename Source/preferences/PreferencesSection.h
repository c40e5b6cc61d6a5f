#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace preferences
{
/** A titled column of toggle buttons, labels and combo boxes bound to values.
    Each item keeps its untranslated texts, so updateLanguage() can re-label
    the whole section after a change of the interface language. */
class PreferencesSection : public juce::Component
{
public:
    explicit PreferencesSection (const juce::String& title);
    ~PreferencesSection() override;

    PreferencesSection& addToggleButton (const juce::String& text, const juce::String& tooltip, juce::Value& value);
    PreferencesSection& addLabel (const juce::String& text, juce::Justification justification, const juce::String& tooltip);
    PreferencesSection& addComboBox (const juce::StringArray& items, const juce::String& tooltip, juce::Value& value);

    /** Translates every item again from its source texts. */
    void updateLanguage();

    void resized() override;

    int getNumItems() const noexcept { return items.size(); }
    juce::Component* getItemComponent (int index) const noexcept;

    static constexpr int itemGap = 15;

private:
    struct Item
    {
        std::unique_ptr<juce::Component> component;
        juce::StringArray texts;
        juce::String tooltip;
    };

    PreferencesSection& addItem (std::unique_ptr<juce::Component> component, juce::StringArray texts, const juce::String& tooltip);
    void updateSize();

    juce::OwnedArray<Item> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesSection)
};
} // namespace preferences
