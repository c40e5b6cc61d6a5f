#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Writes usage records into the "$session" file, each one compact JSON with
    the client information first and the event's parameters last. */
class LogAccumulator
{
public:
    struct ClientInfo
    {
        juce::String sessionId, clientId;
        juce::var userId; // null when unset
        juce::String appName, appVersion;
    };

    LogAccumulator (const juce::File& sessionFile, ClientInfo info);

    /** The record object for an event: its members in their fixed order. */
    juce::var makeRecord (const juce::String& action, const juce::String& category, const juce::String& name, const juce::StringArray& texts, const juce::Array<juce::var>& values) const;

    /** Appends a record made by makeRecord. */
    bool append (const juce::var& record) const;

    bool write (const juce::String& action, const juce::String& category, const juce::String& name, const juce::StringArray& texts, const juce::Array<juce::var>& values) const;

    const juce::File& getSessionFile() const noexcept { return sessionFile; }

private:
    const juce::File sessionFile;
    const ClientInfo info;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogAccumulator)
};
} // namespace common
