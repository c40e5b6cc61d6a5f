#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace common::updater
{
/** What the update description published on the web server says about the
    latest version: its version text, the installer for this platform, the
    installer's SHA-256 and the release notes per interface language. */
struct UpdateDescription
{
    juce::String version;
    juce::String installerUrl;
    juce::String sha256; // lower-case hex; empty when none was published
    std::map<juce::String, juce::String> releaseNotes;

    /** The member of "download_url" (and of "sha256" when that is an object)
        read on this system. */
    static constexpr const char* platformKey = "linux";

    /** Reads the description from JSON text within the bounded parser's
        limits. Missing members give empty texts; the release notes are kept
        for the given languages only. Fails on empty or malformed text. */
    static juce::Result parse (const juce::String& text, const juce::StringArray& languageIds, UpdateDescription& result);
};
} // namespace common::updater
