#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Where the unit expects its files on a drive: a device folder with one
    settings file and a folder per bank ("01" to "15") holding its WAV files. */
class DeviceLayout
{
public:
    static constexpr const char* deviceFolderPath = "Orvelle/ZENTO-8";
    static constexpr const char* settingsFileName = "ZENTO-8SETTINGS.json";

    static juce::File getDeviceFolder (const juce::File& driveRoot);
    static juce::File getSettingsFile (const juce::File& driveRoot);

    /** The folder of a bank, named with its 1-based number in two digits. */
    static juce::File getBankFolder (const juce::File& deviceFolder, int bankIndex);

    /** The root for a folder the user chose in place of a drive: a folder
        that is itself the device folder, or the maker's folder above it,
        stands for the root two or one levels up, so that choosing the
        folder an export made finds it again; any other folder is the root. */
    static juce::File getRootForChosenFolder (const juce::File& chosen);

    /** Progress after k slots, never beyond the end. */
    static double getProgressAfterSlots (int k);

private:
    DeviceLayout() = delete;
};
} // namespace padkit::dataset
