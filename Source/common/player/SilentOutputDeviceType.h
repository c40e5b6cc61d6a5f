/*
 * Declares the device type whose fixed list holds the single silent output device and no inputs.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace common::player
{
/** The device type that offers the one SilentOutputDevice. */
class SilentOutputDeviceType : public juce::AudioIODeviceType
{
public:
    SilentOutputDeviceType();

    // Nothing to scan: the list is fixed, so device names can be asked for without a prior scan.
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    static constexpr const char* typeName = "Silent";
    static constexpr const char* deviceName = "No audio output";
};
} // namespace common::player
