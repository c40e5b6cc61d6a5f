/*
 * Maps a drive root to the device's folders and files, and turns a folder the user picked back
 * into its drive root.
 */
#include "padkit/dataset/DeviceLayout.h"

#include "padkit/dataset/DeviceLimits.h"

namespace padkit::dataset
{
juce::File DeviceLayout::getDeviceFolder (const juce::File& driveRoot)
{
    return driveRoot.getChildFile (deviceFolderPath);
}

juce::File DeviceLayout::getSettingsFile (const juce::File& driveRoot)
{
    return getDeviceFolder (driveRoot).getChildFile (settingsFileName);
}

juce::File DeviceLayout::getRootForChosenFolder (const juce::File& chosen)
{
    const auto twoUp = chosen.getParentDirectory().getParentDirectory();

    // The device path has two parts, so a chosen device folder lies exactly two levels below its
    // root.
    if (getDeviceFolder (twoUp) == chosen)
        return twoUp;

    const auto oneUp = chosen.getParentDirectory();

    if (getDeviceFolder (oneUp).getParentDirectory() == chosen)
        return oneUp;

    return chosen;
}

juce::File DeviceLayout::getBankFolder (const juce::File& deviceFolder, int bankIndex)
{
    // Index 0 gives "01" and index 14 gives "15".
    return deviceFolder.getChildFile (juce::String::formatted ("%02d", bankIndex + 1));
}

double DeviceLayout::getProgressAfterSlots (int k)
{
    // With 60 slots, k = 30 gives 0.5 and k = 75 is capped at 1.0.
    return juce::jmin (1.0, (double) k / (double) DeviceLimits::numSlotsOnDevice);
}
} // namespace padkit::dataset
