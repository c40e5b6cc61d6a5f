#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Platform look-ups behind AppConstants. On Linux the package facts are build
    constants and the system facts come from /etc/os-release. Each function
    returns an empty string when its source is missing.
*/
class AppConstantsNativeHelper
{
public:
    static juce::String getNativeOsName();
    static juce::String getNativeOsVersion();
    static juce::String getNativeAppName();
    static juce::String getNativeAppVersion();
    static juce::String getNativeAppCopyright();
    static juce::String getNativeAppBundleIdentifier();

    /** The user's interface language as "ll" or "ll-RR" (e.g. "de-DE"), from the
        POSIX locale variables in gettext's order of precedence; "en" for the C locale. */
    static juce::String getNativeDisplayLanguage();

    /** The folder that holds per-user application data (XDG data home). */
    static juce::File getNativeUserDataDir();

    /** The folder of the package resources: beside the executable in the build
        tree, or <prefix>/share/<bundle id> once installed. */
    static juce::File getNativeResourcesDir();

    /** Reads one KEY=value entry of an os-release style file; quotes are removed. */
    static juce::String readOsReleaseValue (const juce::File& file, const juce::String& key);
};
} // namespace common
