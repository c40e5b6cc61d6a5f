/*
 * Polls a name query on a timer and broadcasts a change only when the answer differs from the last
 * one, so an unchanged default output sends nothing.
 */
#include "common/player/DefaultOutputDeviceWatcher.h"

namespace common::player
{
AudioPlayer::DefaultOutputDeviceWatcher::DefaultOutputDeviceWatcher (std::function<juce::String()> query, int intervalMs)
    : queryDefaultName (std::move (query))
{
    jassert (queryDefaultName != nullptr);
    // Seeded before the timer starts, so the first tick reports only a real change.
    lastName = queryDefaultName();
    startTimer (intervalMs);
}

AudioPlayer::DefaultOutputDeviceWatcher::~DefaultOutputDeviceWatcher()
{
    stopTimer();
}

void AudioPlayer::DefaultOutputDeviceWatcher::check()
{
    auto name = queryDefaultName();

    if (name == lastName)
        return;

    lastName = std::move (name);
    sendChangeMessage();
}
} // namespace common::player
