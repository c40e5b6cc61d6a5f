#pragma once

#include "common/player/AudioPlayer.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace common::player
{
/** Sends a change message whenever the system's default output device
    changes. The system's audio layer here announces nothing, so the watcher
    asks for the default device's name on a timer and compares it with the
    last answer. */
class AudioPlayer::DefaultOutputDeviceWatcher : public juce::ChangeBroadcaster,
                                                private juce::Timer
{
public:
    /** queryDefaultName answers with the current default output's name (empty
        when there is none); it is asked at once and then every intervalMs. */
    explicit DefaultOutputDeviceWatcher (std::function<juce::String()> queryDefaultName, int intervalMs = defaultIntervalMs);
    ~DefaultOutputDeviceWatcher() override;

    const juce::String& getLastDefaultName() const noexcept { return lastName; }

    /** One look now, as the timer takes it. */
    void check();

    static constexpr int defaultIntervalMs = 2000;

private:
    void timerCallback() override { check(); }

    std::function<juce::String()> queryDefaultName;
    juce::String lastName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultOutputDeviceWatcher)
};
} // namespace common::player
