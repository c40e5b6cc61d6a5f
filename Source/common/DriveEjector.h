#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Takes a drive away safely once the user is done with it: its file system
    is unmounted (everything written reaches the stick) and the drive is
    powered off, so it can be pulled out.

    eject() blocks until the system has answered (seconds while it flushes):
    call it away from the message thread. */
class DriveEjector
{
public:
    virtual ~DriveEjector() = default;

    /** False where the system service that ejects is not reachable at all
        (containers, CI): then eject() fails at once and says so. */
    virtual bool isAvailable() = 0;

    /** Unmounts the file system mounted at mountPoint, then powers off its
        drive where the drive can be. The failure's text says why, in the
        system's words where it gave some. */
    virtual juce::Result eject (const juce::File& mountPoint) = 0;
};
} // namespace common
