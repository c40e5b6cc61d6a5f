#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Fixed paths, addresses and platform facts, computed once on first use.
    Nothing is created on disk here; each folder's owner creates it.
*/
class AppConstants
{
public:
    static juce::String getOsName();
    static juce::String getOsVersion();
    static juce::String getAppName();
    static juce::String getAppVersion();
    static juce::String getAppCopyright();
    static juce::String getBundleIdentifier();

    static juce::String getLogServiceUrl();
    static juce::String getUpdateInfoUrl();
    static juce::String getWebManualUrl();
    static juce::String getWebPrivacyPolicyUrl();

    static juce::File getFactorySamplesDir();
    static juce::File getTranslationsDir();
    static juce::File getSoftwareLicenseFile();
    /** The HTML manual: one folder per interface language ("en", "de", ...). */
    static juce::File getManualDir();
    /** The launcher icon, also the window's. */
    static juce::File getAppIconFile();

    static juce::File getProjectDir();
    static juce::File getSettingsDir();
    static juce::File getLogDir();
    /** The user's private folder for the clipboard's copies (see
        PrivateTempFolder); an invalid file when none can be made private. */
    static juce::File getTempDir();

    /** Points the project folder (and the settings and log folders under it)
        somewhere else. Used by the command-line tool's --data-dir and by tests;
        call it before anything reads the folders. */
    static void overrideProjectDir (const juce::File& projectDir);

private:
    AppConstants() = delete;
};
} // namespace common
