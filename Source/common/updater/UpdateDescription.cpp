/*
 * Turns the published JSON text into an UpdateDescription, reading the platform's entry of the
 * address member and, when it is an object, of the checksum member.
 */
#include "common/updater/UpdateDescription.h"

#include "common/JsonFile.h"

namespace common::updater
{
juce::Result UpdateDescription::parse (const juce::String& text, const juce::StringArray& languageIds, UpdateDescription& result)
{
    if (text.trim().isEmpty())
        return juce::Result::fail ("empty update description");

    juce::var json;
    if (const auto parsed = JsonFile::parseBounded (text, json); parsed.failed())
        return parsed;

    if (! json.isObject())
        return juce::Result::fail ("the update description is not a JSON object");

    // The result is reset only once the text has parsed as an object, so a failed call leaves it
    // as it was.
    result = {};
    result.version = json["version"].toString();
    result.installerUrl = json["download_url"][platformKey].toString();

    // One checksum for the one installer, or one per platform like the addresses.
    const auto& sha = json["sha256"];
    // Both forms are trimmed and lowered: " AB12 " gives "ab12".
    result.sha256 = (sha.isObject() ? sha[platformKey] : sha).toString().trim().toLowerCase();

    for (const auto& id : languageIds)
        result.releaseNotes[id] = json["release_notes"][juce::Identifier (id)].toString();

    return juce::Result::ok();
}
} // namespace common::updater
