/*
 * Answers the AppConstants queries from one Values record, which values() fills on first use from
 * AppConstantsNativeHelper and AppInfo. The fill runs under std::call_once, so concurrent first
 * calls all see one complete record, and the getters then return copies. The settings and log
 * folders are always derived from the project folder through setProjectDir, which
 * overrideProjectDir also uses, so the three folders stay consistent. The web manual URL, the
 * privacy policy URL and the temp folder are not cached; they are computed at each call.
 */
#include "common/AppConstants.h"

#include "common/AppConstantsNativeHelper.h"
#include "common/AppInfo.h"
#include "common/PrivateTempFolder.h"

#include <mutex>

namespace common
{
namespace
{
    struct Values
    {
        juce::String osName, osVersion, appName, appVersion, appCopyright, bundleId;
        juce::String logServiceUrl, updateInfoUrl;
        juce::File factorySamplesDir, translationsDir, licenseFile, manualDir, appIconFile;
        juce::File projectDir, settingsDir, logDir;

        // Setting all three folders in one place means an override moves settings and log along
        // with the project: a project folder /x gives /x/settings and /x/log.
        void setProjectDir (const juce::File& dir)
        {
            projectDir = dir;
            settingsDir = projectDir.getChildFile ("settings");
            logDir = projectDir.getChildFile ("log");
        }
    };

    Values& values()
    {
        static Values v;
        static std::once_flag once;

        // call_once blocks other first callers until the lambda finishes; later calls return v
        // directly.
        std::call_once (once, []
                        {
            v.osName = AppConstantsNativeHelper::getNativeOsName();
            v.osVersion = AppConstantsNativeHelper::getNativeOsVersion();
            v.appName = AppConstantsNativeHelper::getNativeAppName();
            v.appVersion = AppConstantsNativeHelper::getNativeAppVersion();
            v.appCopyright = AppConstantsNativeHelper::getNativeAppCopyright();
            v.bundleId = AppConstantsNativeHelper::getNativeAppBundleIdentifier();

            v.logServiceUrl = AppInfo::logServiceUrl;
            v.updateInfoUrl = AppInfo::updateInfoUrl;

            // Every resource path is built from this one folder, for example
            // <resources>/Images/icon.png.
            const auto resources = AppConstantsNativeHelper::getNativeResourcesDir();
            v.factorySamplesDir = resources.getChildFile ("FactorySamples");
            v.translationsDir = resources.getChildFile ("Translations");
            v.manualDir = resources.getChildFile ("Manual");
            v.appIconFile = resources.getChildFile ("Images/icon.png");
            v.licenseFile = resources.getChildFile ("Software_License_Notice.txt");

            // An empty bundle identifier leaves the data folder itself as the project folder.
            const auto dataDir = AppConstantsNativeHelper::getNativeUserDataDir();
            // With a bundle identifier, the project folder is <data dir>/<bundle id>, which is
            // ~/.local/share/<bundle id> when XDG_DATA_HOME is unset.
            v.setProjectDir (v.bundleId.isEmpty() ? dataDir : dataDir.getChildFile (v.bundleId)); });

        return v;
    }
} // namespace

juce::String AppConstants::getOsName() { return values().osName; }
juce::String AppConstants::getOsVersion() { return values().osVersion; }
juce::String AppConstants::getAppName() { return values().appName; }
juce::String AppConstants::getAppVersion() { return values().appVersion; }
juce::String AppConstants::getAppCopyright() { return values().appCopyright; }
juce::String AppConstants::getBundleIdentifier() { return values().bundleId; }

juce::String AppConstants::getLogServiceUrl() { return values().logServiceUrl; }
juce::String AppConstants::getUpdateInfoUrl() { return values().updateInfoUrl; }

// The web pages may be localised through the translation table.
juce::String AppConstants::getWebManualUrl() { return juce::translate (juce::String (AppInfo::webManualUrl)); }
juce::String AppConstants::getWebPrivacyPolicyUrl() { return juce::translate (juce::String (AppInfo::webPrivacyPolicyUrl)); }

juce::File AppConstants::getFactorySamplesDir() { return values().factorySamplesDir; }
juce::File AppConstants::getTranslationsDir() { return values().translationsDir; }
juce::File AppConstants::getManualDir() { return values().manualDir; }
juce::File AppConstants::getAppIconFile() { return values().appIconFile; }
juce::File AppConstants::getSoftwareLicenseFile() { return values().licenseFile; }

juce::File AppConstants::getProjectDir() { return values().projectDir; }
juce::File AppConstants::getSettingsDir() { return values().settingsDir; }
juce::File AppConstants::getLogDir() { return values().logDir; }
// Checked at every use: a temporary-file cleaner may have removed the folder,
// or another user may have put one in its place since.
juce::File AppConstants::getTempDir() { return PrivateTempFolder::get ("{2BFB3AFA-11CF-4773-8935-D8690A3A6DC3}"); }

// Goes through values(), so the native look-ups run first and the override then replaces the
// computed project folder. Because the one-time fill has already happened, a later call cannot
// overwrite the override.
void AppConstants::overrideProjectDir (const juce::File& projectDir)
{
    values().setProjectDir (projectDir);
}
} // namespace common
