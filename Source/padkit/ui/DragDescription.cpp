/*
 * Builds and reads the texts that editor drags carry, and recognises sample drags and audio file
 * names. makeIndexed and parse are paired: makeIndexed ("Slot_", 2, "Kick") gives "Slot_2,Kick",
 * and parse of that text with the same prefix gives index 2 and name "Kick".
 */
#include "padkit/ui/DragDescription.h"

#include "common/AudioFileTools.h"

namespace padkit::ui
{
juce::String DragDescription::makeIndexed (const char* prefix, int index, const juce::String& name)
{
    // A negative index (no row selected) yields the bare prefix, which parse refuses because it
    // has no index and name to split.
    if (index < 0)
        return prefix;

    return juce::String (prefix) + juce::String (index) + "," + name;
}

std::optional<DragDescription::Item> DragDescription::parse (const juce::String& description, const char* prefix)
{
    if (! description.startsWith (prefix))
        return std::nullopt;

    // Split at every comma, keeping empty tokens: "Bank_3," is row 3 with no
    // name, "Bank_3,a,b" is refused.
    const auto rest = description.fromFirstOccurrenceOf ("_", false, false);
    juce::StringArray tokens;
    tokens.addTokens (rest, ",", {});

    if (tokens.size() != 2)
        return std::nullopt;

    const auto& number = tokens[0];
    // Digits only, so "-1", "+3" and an empty index are refused before getIntValue.
    if (number.isEmpty() || ! number.containsOnly ("0123456789"))
        return std::nullopt;

    return Item{ number.getIntValue(), tokens[1] };
}

bool DragDescription::isSample (const juce::String& description)
{
    return description.startsWith (factorySample) || description.startsWith (userSamplePrefix);
}

bool DragDescription::isAudioFileName (const juce::String& fileName)
{
    // The filter is built once. The working directory only supplies a File to give it; the empty
    // name is refused first.
    static const juce::WildcardFileFilter filter (common::AudioFileTools::audioFilePattern, "*", {});
    return fileName.isNotEmpty() && filter.isFileSuitable (juce::File::getCurrentWorkingDirectory().getChildFile (fileName));
}

bool DragDescription::isAudioFile (const juce::File& file)
{
    return isAudioFileName (file.getFileName());
}
} // namespace padkit::ui
