#pragma once

#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkBank.h"

namespace padkit::dataset
{
/** The 15 banks of the device set. The members never change. */
class PdkBankList : public juce::ChangeBroadcaster
{
public:
    PdkBankList();
    ~PdkBankList() override = default;

    /** Exchanges two banks when both indices are within the list; the change
        message that saves the model is sent in every case. */
    void swap (int a, int b);

    int size() const noexcept { return banks.size(); }
    PdkBank::Ptr operator[] (int index) const noexcept { return banks[index]; }
    PdkBank* getUnchecked (int index) const noexcept { return banks.getUnchecked (index).get(); }

    PdkBank** begin() noexcept { return banks.begin(); }
    PdkBank** end() noexcept { return banks.end(); }
    PdkBank* const* begin() const noexcept { return banks.begin(); }
    PdkBank* const* end() const noexcept { return banks.end(); }

    const juce::ReferenceCountedArray<PdkBank>& getArray() const noexcept { return banks; }

private:
    juce::ReferenceCountedArray<PdkBank> banks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdkBankList)
};
} // namespace padkit::dataset
