#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <set>

namespace common
{
/** Notices mounts appearing and disappearing, on the message thread.

    The kernel flags /proc/self/mountinfo with POLLPRI when the mount table
    changes; a short timer polls for that flag without blocking. The snapshot
    is also compared now and then regardless, which covers files that cannot
    signal (such as a fake table in tests) and any missed flag. */
class MountTableWatcher : private juce::Timer
{
public:
    struct Change
    {
        bool appeared = false;
        bool disappeared = false;
    };

    /** Takes the first snapshot and starts watching. */
    MountTableWatcher (const juce::File& mountInfoFile, std::function<void (Change)> onChange);
    ~MountTableWatcher() override;

    /** Compares the table with the last snapshot now and reports a change. */
    void checkNow();

    static constexpr int pollIntervalMs = 100;
    static constexpr int fallbackCheckIntervalMs = 1000;

private:
    void timerCallback() override;
    std::set<juce::String> readSnapshot() const;

    juce::File file;
    std::function<void (Change)> callback;
    std::set<juce::String> snapshot;
    int fd = -1;
    int msSinceCheck = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MountTableWatcher)
};
} // namespace common
