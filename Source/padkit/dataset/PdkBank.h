#pragma once

#include "padkit/dataset/PdkSlotList.h"

namespace padkit::dataset
{
/** A named group of four slots, in the device set or in the bank collection. */
class PdkBank : public juce::ReferenceCountedObject,
                public juce::ChangeBroadcaster
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PdkBank>;

    /** A bank with an empty name, no base folder and four empty slots. */
    static Ptr createInstance();

    ~PdkBank() override = default;

    virtual const PdkSlotList& getSlotList() const = 0;
    virtual PdkSlotList& getSlotList() = 0;

    virtual juce::String getBankName() const = 0;
    virtual void setBankName (const juce::String& name) = 0;

    /** Copies name and slots, the WAV files into this bank's samples folder. */
    virtual bool copyFrom (const PdkBank* other) = 0;

    virtual Ptr cloneOnFolder (const juce::File& baseFolder) const = 0;
    virtual Ptr cloneOnTempFolder() const = 0;

    virtual void clear() = 0;
    virtual void deleteContent() = 0;

    virtual void initialize (const juce::File& baseFolder) = 0;
    virtual juce::Result loadFromJson (const juce::var& json, const juce::File& baseFolder) = 0;
    virtual juce::var saveToJson (int bankNumber) const = 0;
};
} // namespace padkit::dataset
