#pragma once

#include "common/DriveEjector.h"

namespace common
{
/** Ejects through UDisks2 on the system bus (GDBus), with the calls
    udisksctl makes: Filesystem.Unmount on the mounted block device, then
    Drive.PowerOff on its drive. On a desktop session the user may do both
    without a password for drives they mounted. Any thread; each call opens
    and closes its own bus connection. */
class UDisks2Ejector final : public DriveEjector
{
public:
    /** busAddress: the system bus to use; empty for the system's own. */
    explicit UDisks2Ejector (juce::String busAddress = {});

    bool isAvailable() override;
    juce::Result eject (const juce::File& mountPoint) override;

private:
    const juce::String busAddress;

    JUCE_DECLARE_NON_COPYABLE (UDisks2Ejector)
};
} // namespace common
