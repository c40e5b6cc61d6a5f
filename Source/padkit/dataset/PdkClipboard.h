#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Holds the one copied record (a temporary clone of a bank or a slot).
    Replacing or releasing it destroys the clone and its temporary WAV files. */
class PdkClipboard
{
public:
    PdkClipboard() = default;

    juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> get() const { return record; }
    void set (juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> newRecord) { record = std::move (newRecord); }
    void clear() { record = nullptr; }
    bool isEmpty() const noexcept { return record == nullptr; }

private:
    juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> record;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdkClipboard)
};
} // namespace padkit::dataset
