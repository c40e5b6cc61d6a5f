#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** One window per user: the running application listens on a Unix socket in
    $XDG_RUNTIME_DIR, and a second start hands its command line's files over
    to it and ends. (The framework's own single-instance message never reaches
    the first instance on Linux.)

    Only processes of the same user are heard (the peer's credentials are
    checked), a request is bounded in size, and without a private runtime
    folder (unset, not ours or open to others) there is no channel: every
    start then opens its own window, and the data folder's lock keeps a
    second one from changing the data set. */
class InstanceChannel final : private juce::Thread
{
public:
    /** Listens until destroyed; each request from a second start reaches the
        callback on the message thread with the absolute paths it named. */
    explicit InstanceChannel (std::function<void (const juce::StringArray& files)> onRequest);
    ~InstanceChannel() override;

    bool isListening() const noexcept { return listenSocket >= 0; }

    /** Asks a running application to come to the front and take the files;
        true once it confirmed. False when none is listening or it did not
        answer in time: the caller then starts as usual. */
    static bool handOver (const juce::StringArray& files, int timeoutMs = 5000);

    /** $XDG_RUNTIME_DIR/<bundle id>.socket; a non-existent file when there
        is no usable runtime folder. */
    static juce::File getSocketPath();

    /** What a request may hold at most (a few thousand paths). */
    static constexpr size_t maxRequestBytes = 1 << 20;

private:
    void run() override;
    void serve (int connection);
    void deliver (juce::StringArray files);

    std::function<void (const juce::StringArray&)> onRequest;
    int listenSocket = -1;
    juce::File socketPath;

    JUCE_DECLARE_WEAK_REFERENCEABLE (InstanceChannel)
    JUCE_DECLARE_NON_COPYABLE (InstanceChannel)
};
