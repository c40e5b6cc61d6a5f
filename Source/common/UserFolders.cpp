/*
 * Finds the user's home, config and named desktop folders; each lookup reads user-dirs.dirs from
 * the config folder and falls back to a child of home. The default constructor takes home and
 * XDG_CONFIG_HOME from the environment and passes them to the two-folder constructor, which can
 * also be given any folders directly.
 */
#include "common/UserFolders.h"

namespace common
{
namespace
{
    juce::File configHomeFromEnvironment (const juce::File& home)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        // A value that is not an absolute path, such as a relative one, is ignored in favour of
        // ~/.config.
        if (juce::File::isAbsolutePath (value))
            return juce::File (value);
        return home.getChildFile (".config");
    }
} // namespace

UserFolders::UserFolders()
    : UserFolders (juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                   configHomeFromEnvironment (juce::File::getSpecialLocation (juce::File::userHomeDirectory)))
{
}

UserFolders::UserFolders (const juce::File& h, const juce::File& c)
    : home (h)
    , configHome (c)
{
}

juce::File UserFolders::lookUp (const juce::String& key, const juce::String& fallbackName) const
{
    // Lines read XDG_MUSIC_DIR="$HOME/Music" or an absolute path; a value of
    // "$HOME/" alone means the folder is disabled, so the fallback is used.
    juce::StringArray lines;
    // The file is read again on every call; a missing file gives no lines and so the fallback.
    lines.addLines (configHome.getChildFile ("user-dirs.dirs").loadFileAsString());

    for (auto line : lines)
    {
        line = line.trim();
        // Matching the key with its "=" keeps a longer key that merely starts the same from
        // matching.
        if (line.startsWithChar ('#') || ! line.startsWith (key + "="))
            continue;

        auto value = line.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();

        // Example: "$HOME/Music" with home /home/a becomes /home/a/Music; substring (5) drops the
        // five characters of "$HOME".
        if (value.startsWith ("$HOME"))
            value = home.getFullPathName() + value.substring (5);

        const juce::File folder (juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File());
        // "$HOME/" resolves to home itself and a relative value to an empty File; both skip to
        // later lines, then to the fallback.
        if (folder != juce::File() && folder != home)
            return folder;
    }

    return home.getChildFile (fallbackName);
}
} // namespace common
