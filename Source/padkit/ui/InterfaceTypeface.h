#pragma once

#include "common/LocaleObserver.h"
#include "padkit/PadkitLookAndFeel.h"

#include <functional>

namespace padkit::ui
{
/** Chooses the default sans-serif typeface from the interface language.

    The framework does no glyph fallback on this platform. So the default face
    follows the language (a Latin and Cyrillic face, or the matching CJK face),
    and each character it lacks comes from the CJK face, the Latin face or any
    other installed face that has it, whatever the language: names come from
    users' files in every script. On a change every label and text
    editor on screen drops the face its font had already resolved, and every
    window is repainted.
*/
class InterfaceTypeface : public common::LocaleObserver
{
public:
    using LanguageSource = std::function<juce::String()>;

    /** The look and feel must be the framework's default one while it is
        used, since that is the one asked for typefaces. */
    InterfaceTypeface (padkit::LookAndFeel& lookAndFeel, LanguageSource currentLanguage);
    ~InterfaceTypeface() override;

    /** The family wanted for a language id such as "ja" or "zh-CN". */
    static juce::String getTypefaceNameForLanguage (const juce::String& langId);

    /** The families asked first for characters the language's face lacks. */
    static juce::StringArray getFallbackFamiliesForLanguage (const juce::String& langId);

    /** Sets the face for the current language; a face that is not installed
        leaves the framework's own choice in place. */
    void apply();

    /** The family now set; empty when the framework's own choice is used. */
    juce::String getCurrentTypefaceName() const { return currentName; }

    void onLanguageChanged() override;

    /** Makes the fonts held by a component and its children look their face up
        again. */
    static void refreshFonts (juce::Component& root);

private:
    padkit::LookAndFeel& lookAndFeel;
    LanguageSource currentLanguage;
    juce::String currentName;

    bool select (const juce::String& family);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InterfaceTypeface)
};
} // namespace padkit::ui
