/*
 * Declares the concrete PdkBank. Its state is a base folder, a name cleaned of control characters,
 * and its own PdkSlotList, which loading and copying fill but never resize.
 */
#pragma once

#include "padkit/dataset/PdkBank.h"

namespace padkit::dataset
{
class PdkBankImpl : public PdkBank
{
public:
    PdkBankImpl() = default;
    ~PdkBankImpl() override = default;

    const PdkSlotList& getSlotList() const override { return slotList; }
    PdkSlotList& getSlotList() override { return slotList; }

    juce::String getBankName() const override { return bankName; }
    void setBankName (const juce::String& name) override;

    bool copyFrom (const PdkBank* other) override;
    Ptr cloneOnFolder (const juce::File& baseFolder) const override;
    Ptr cloneOnTempFolder() const override;

    void clear() override;
    void deleteContent() override;

    void initialize (const juce::File& baseFolder) override;
    juce::Result loadFromJson (const juce::var& json, const juce::File& baseFolder) override;
    juce::var saveToJson (int bankNumber) const override;

private:
    // Set by loadFromJson() and initialize(), and reset to empty by clear().
    juce::File baseFolder;
    juce::String bankName;
    PdkSlotList slotList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdkBankImpl)
};
} // namespace padkit::dataset
