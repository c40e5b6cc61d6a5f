/*
 * Linux implementations of the native look-ups. The system name and version come from the
 * os-release file, and the package facts from the AppInfo build constants. The interface language
 * comes from the POSIX locale variables, and the data folder from the XDG data home. The resources
 * folder is found relative to the executable. Nothing is cached here; AppConstants calls these
 * functions once and stores the results.
 */
#include "common/AppConstantsNativeHelper.h"

#include "common/AppInfo.h"

namespace common
{
namespace
{
    // /etc/os-release is used when it exists as a file. Otherwise /usr/lib/os-release is returned
    // even if it is missing, in which case no lines are read and the value is empty.
    const juce::File osReleaseFile()
    {
        const juce::File etc ("/etc/os-release");
        return etc.existsAsFile() ? etc : juce::File ("/usr/lib/os-release");
    }
} // namespace

juce::String AppConstantsNativeHelper::readOsReleaseValue (const juce::File& file, const juce::String& key)
{
    juce::StringArray lines;
    file.readLines (lines);

    for (const auto& line : lines)
    {
        const auto trimmed = line.trim();

        // The key must be followed directly by "=", so "NAME" matches neither "PRETTY_NAME=..."
        // nor "NAMEX=...". Only the first matching line is used.
        if (! trimmed.startsWith (key + "="))
            continue;

        auto value = trimmed.fromFirstOccurrenceOf ("=", false, false).trim();

        // A value that starts with a quote loses its first and last characters, so a quoted 22.04
        // becomes 22.04.
        if (value.length() >= 2 && (value.startsWithChar ('"') || value.startsWithChar ('\'')))
            value = value.substring (1, value.length() - 1);

        return value;
    }

    return {};
}

juce::String AppConstantsNativeHelper::getNativeOsName()
{
    return readOsReleaseValue (osReleaseFile(), "NAME");
}

juce::String AppConstantsNativeHelper::getNativeOsVersion()
{
    return readOsReleaseValue (osReleaseFile(), "VERSION_ID");
}

juce::String AppConstantsNativeHelper::getNativeAppName() { return AppInfo::name; }
juce::String AppConstantsNativeHelper::getNativeAppVersion() { return AppInfo::version; }
juce::String AppConstantsNativeHelper::getNativeAppCopyright() { return AppInfo::copyright; }
juce::String AppConstantsNativeHelper::getNativeAppBundleIdentifier() { return AppInfo::bundleIdentifier; }

juce::String AppConstantsNativeHelper::getNativeDisplayLanguage()
{
    // The framework reports language names ("German") on Linux, which the
    // language table cannot match, so the locale name itself is used.
    for (const auto* variable : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        // Only the first entry of a colon-separated list is used, and the encoding and modifier
        // are cut off: "de_DE.UTF-8@euro" becomes de_DE, and then de-DE below.
        auto value = juce::SystemStats::getEnvironmentVariable (variable, {})
                         .upToFirstOccurrenceOf (":", false, false)
                         .upToFirstOccurrenceOf (".", false, false)
                         .upToFirstOccurrenceOf ("@", false, false)
                         .trim();

        // An unset or empty variable falls through to the next one in order of precedence.
        if (value.isEmpty())
            continue;

        if (value == "C" || value == "POSIX")
            return "en";

        return value.replaceCharacter ('_', '-');
    }

    return "en";
}

juce::File AppConstantsNativeHelper::getNativeUserDataDir()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

    // The XDG rules say a relative value is invalid and must be ignored.
    if (xdg.isNotEmpty() && juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);

    // Used when XDG_DATA_HOME is unset, empty or relative.
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
}

juce::File AppConstantsNativeHelper::getNativeResourcesDir()
{
    const auto exeDir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    const auto beside = exeDir.getChildFile ("Resources");

    // A Resources folder next to the executable takes precedence. Otherwise the path is built one
    // level above the executable's folder, so /usr/bin/app gives /usr/<installedDataDir>/<bundle
    // id>.
    if (beside.isDirectory())
        return beside;

    return exeDir.getParentDirectory()
        .getChildFile (AppInfo::installedDataDir)
        .getChildFile (AppInfo::bundleIdentifier);
}
} // namespace common
