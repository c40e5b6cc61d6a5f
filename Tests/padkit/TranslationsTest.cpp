#include "common/AppConstants.h"
#include "padkit/service/MessageResolver.h"

#include <gtest/gtest.h>

namespace
{
juce::StringArray keysOf (const juce::File& file)
{
    const juce::LocalisedStrings strings (file, false);
    return strings.getMappings().getAllKeys();
}
} // namespace

TEST (Translations, EveryLanguageTranslatesEveryText)
{
    const auto dir = common::AppConstants::getTranslationsDir();
    const auto english = keysOf (dir.getChildFile ("en.txt"));
    ASSERT_FALSE (english.isEmpty()) << dir.getFullPathName();

    for (int code = 1; code <= 11; ++code)
        EXPECT_TRUE (english.contains (padkit::service::MessageResolver::getSourceText ((padkit::service::ErrorCode) code))) << code;

    for (const auto* name : { "fr.txt", "de.txt", "es.txt", "it.txt", "nl.txt", "pt.txt", "zh-CN.txt", "ja.txt" })
    {
        const auto keys = keysOf (dir.getChildFile (name));

        for (const auto& key : english)
            EXPECT_TRUE (keys.contains (key)) << name << ": " << key;
    }
}
