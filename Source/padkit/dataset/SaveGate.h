#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Keeps the autosaves of the model and the bank collection away from the
    stored files while a worker replaces them (restore, device import).

    The autosaves run on the message thread and hold the gate's lock while they
    write; the worker closes the gate before it moves folders, and the reload on
    the message thread opens it again. While it is closed, saves are skipped:
    the stored files are about to be reloaded into the records anyway. */
class SaveGate
{
public:
    SaveGate() = default;

    void close()
    {
        const juce::ScopedLock sl (lock);
        closed = true;
    }

    void open()
    {
        const juce::ScopedLock sl (lock);
        closed = false;
    }

    /** Held by an autosave for the whole of its write. */
    class ScopedSave
    {
    public:
        explicit ScopedSave (SaveGate* g)
            : gate (g)
        {
            if (gate != nullptr)
                gate->lock.enter();
        }

        ~ScopedSave()
        {
            if (gate != nullptr)
                gate->lock.exit();
        }

        bool isAllowed() const noexcept { return gate == nullptr || ! gate->closed; }

    private:
        SaveGate* gate;

        JUCE_DECLARE_NON_COPYABLE (ScopedSave)
    };

private:
    juce::CriticalSection lock;
    bool closed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveGate)
};
} // namespace padkit::dataset
