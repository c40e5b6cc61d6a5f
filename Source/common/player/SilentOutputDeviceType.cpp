/*
 * Offers exactly one output-only device, named by deviceName, and creates a new SilentOutputDevice
 * whenever that name or no name is asked for; inputs are never listed.
 */
#include "common/player/SilentOutputDeviceType.h"

#include "common/player/SilentOutputDevice.h"

namespace common::player
{
SilentOutputDeviceType::SilentOutputDeviceType()
    : juce::AudioIODeviceType (typeName)
{
}

juce::StringArray SilentOutputDeviceType::getDeviceNames (bool wantInputNames) const
{
    if (wantInputNames)
        return {};

    return { deviceName };
}

int SilentOutputDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return ! asInput && dynamic_cast<SilentOutputDevice*> (device) != nullptr ? 0 : -1;
}

// Any other name yields null, so a name stored for a device of another type is refused here.
juce::AudioIODevice* SilentOutputDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String&)
{
    if (outputDeviceName.isNotEmpty() && outputDeviceName != deviceName)
        return nullptr;

    return new SilentOutputDevice (deviceName, typeName);
}
} // namespace common::player
