/*
 * Checks the translation files against the English list and the source tree. Each error code's
 * source text and each literal passed to TRANS must be a key in en.txt. Every other listed
 * language must hold every English key and keep each brace placeholder of a key in its
 * translation. The literals are found by running a regex over every .cpp and .h file under
 * ZENTO_SOURCE_DIR.
 */
#include "common/AppConstants.h"
#include "padkit/service/MessageResolver.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
// Only the languages listed here are checked against English.
const char* const otherLanguages[] = { "fr.txt", "de.txt", "es.txt", "it.txt", "nl.txt", "pt.txt", "zh-CN.txt", "ja.txt" };

juce::StringArray keysOf (const juce::File& file)
{
    // The false makes key lookups case-sensitive.
    const juce::LocalisedStrings strings (file, false);
    return strings.getMappings().getAllKeys();
}

/** A C string literal's text as the translation files spell the same text. */
juce::String unescaped (const juce::String& literal)
{
    // Only these five escapes are turned back into their characters. Any other escape stays as
    // written and would not match a key.
    return literal.replace ("\\\"", "\"").replace ("\\'", "'").replace ("\\t", "\t").replace ("\\r", "\r").replace ("\\n", "\n");
}

/** Every literal the code passes to TRANS, so a text added without its
    translations fails here rather than showing in English. */
juce::StringArray textsPassedToTrans()
{
    // Group 1 is the body of a single double-quoted literal, escaped quotes included. Only calls
    // written as TRANS, a space and then the parenthesised literal alone are found.
    const std::regex call (R"re(TRANS \("((?:[^"\\]|\\.)*)"\))re");
    juce::StringArray texts;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (ZENTO_SOURCE_DIR), true, "*.cpp;*.h"))
    {
        const auto source = entry.getFile().loadFileAsString().toStdString();
        for (auto it = std::sregex_iterator (source.begin(), source.end(), call); it != std::sregex_iterator(); ++it)
            texts.addIfNotAlreadyThere (unescaped (juce::String::fromUTF8 ((*it)[1].str().c_str())));
    }

    return texts;
}

juce::StringArray placeholdersIn (const juce::String& text)
{
    juce::StringArray names;
    // Each pass drops the text up to the next opening brace, so the loop ends once none is left.
    // For "Slot {slot} of {n}" it yields {slot} and {n}, while "{ x }" is skipped because of its
    // spaces.
    for (auto rest = text; rest.contains ("{");)
    {
        rest = rest.fromFirstOccurrenceOf ("{", false, false);
        const auto name = rest.upToFirstOccurrenceOf ("}", false, false);
        if (name.isNotEmpty() && name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"))
            names.add ("{" + name + "}");
    }
    return names;
}
} // namespace

TEST (Translations, EveryLanguageTranslatesEveryText)
{
    const auto dir = common::AppConstants::getTranslationsDir();
    const auto english = keysOf (dir.getChildFile ("en.txt"));
    ASSERT_FALSE (english.isEmpty()) << dir.getFullPathName();

    // Codes from 1 through lastErrorCode are checked, and code 0 is not.
    for (int code = 1; code <= (int) padkit::service::lastErrorCode; ++code)
        EXPECT_TRUE (english.contains (padkit::service::MessageResolver::getSourceText ((padkit::service::ErrorCode) code))) << code;

    for (const auto* name : otherLanguages)
    {
        const auto keys = keysOf (dir.getChildFile (name));

        for (const auto& key : english)
            EXPECT_TRUE (keys.contains (key)) << name << ": " << key;
    }
}

TEST (Translations, EveryTextTheCodeTranslatesIsInEveryLanguageWithItsPlaceholders)
{
    const auto dir = common::AppConstants::getTranslationsDir();
    const auto english = keysOf (dir.getChildFile ("en.txt"));
    const auto texts = textsPassedToTrans();
    // A wrong ZENTO_SOURCE_DIR finds few or no literals, and this check stops that from passing as
    // "nothing to check".
    ASSERT_GT (texts.size(), 50) << "the source scan found too little: " << ZENTO_SOURCE_DIR;

    for (const auto& text : texts)
        EXPECT_TRUE (english.contains (text)) << "en.txt lacks: " << text;

    for (const auto* name : otherLanguages)
    {
        const juce::LocalisedStrings strings (dir.getChildFile (name), false);
        const auto& mappings = strings.getMappings();

        for (const auto& key : english)
        {
            // A key the language lacks reads as an empty string, so each of its placeholders fails
            // here as well.
            const auto translated = mappings[key];
            for (const auto& placeholder : placeholdersIn (key))
                EXPECT_TRUE (translated.contains (placeholder)) << name << " loses " << placeholder << " in: " << key;
        }
    }
}
