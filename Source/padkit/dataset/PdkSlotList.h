#pragma once

#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkSlot.h"

namespace padkit::dataset
{
/** The four slots of a bank. The members never change, only their order. */
class PdkSlotList : public juce::ChangeBroadcaster
{
public:
    PdkSlotList();
    ~PdkSlotList() override = default;

    /** Exchanges two slots; a change message is sent even when an index is outside. */
    void swap (int a, int b);

    int size() const noexcept { return slots.size(); }
    PdkSlot::Ptr operator[] (int index) const noexcept { return slots[index]; }
    PdkSlot* getUnchecked (int index) const noexcept { return slots.getUnchecked (index).get(); }

    PdkSlot** begin() noexcept { return slots.begin(); }
    PdkSlot** end() noexcept { return slots.end(); }
    PdkSlot* const* begin() const noexcept { return slots.begin(); }
    PdkSlot* const* end() const noexcept { return slots.end(); }

    const juce::ReferenceCountedArray<PdkSlot>& getArray() const noexcept { return slots; }

private:
    juce::ReferenceCountedArray<PdkSlot> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdkSlotList)
};
} // namespace padkit::dataset
