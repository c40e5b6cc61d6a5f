#pragma once

#include <juce_events/juce_events.h>

namespace common
{
/** The usage log's small state that outlives a run ("status" in the log
    folder, enciphered compact JSON): the client id, the last seen system,
    language and collection size, and the start-and-quit record waiting for
    its shut-down time. A change is saved asynchronously on the message
    thread, and by the destructor when still pending. */
class PersistentStatus : private juce::AsyncUpdater
{
public:
    explicit PersistentStatus (const juce::File& file);
    ~PersistentStatus() override;

    juce::var get (const juce::Identifier& key) const;

    /** Stores the value; true when it differs from the one held. */
    bool set (const juce::Identifier& key, const juce::var& value);

    /** Takes the property out and returns it. */
    juce::var take (const juce::Identifier& key);

    void saveIfNeeded();

    static const juce::Identifier PidCid, PidOsName, PidOsVersion, PidBankCollectionSize, PidGuiLangId, PidActionStartQuitTime;

private:
    void handleAsyncUpdate() override;
    void markDirty();

    const juce::File file;
    juce::DynamicObject::Ptr properties{ new juce::DynamicObject() };
    bool dirty = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PersistentStatus)
};
} // namespace common
