/*
 * Declares the concrete bank collection: a ReferenceCountedArray of banks plus the saving state
 * around it. It listens to its banks as a ChangeListener and uses a ClockTimer for the delayed
 * autosave. dirty, lastSaveResult and onSaveFailed track saving; jsonFile, saveGate and
 * sampleRetention are set by loading or by the data set.
 */
#pragma once

#include "common/ClockTimer.h"
#include "padkit/dataset/PdkBankCollection.h"

namespace padkit::dataset
{
class PdkBankCollectionImpl : public PdkBankCollection,
                              public juce::ChangeListener,
                              public common::ClockTimer
{
public:
    static constexpr int autosaveDelayMs = 3000;

    PdkBankCollectionImpl() = default;
    ~PdkBankCollectionImpl() override;

    PdkBank* const* begin() const override { return banks.begin(); }
    PdkBank* const* end() const override { return banks.end(); }
    PdkBank** begin() override { return banks.begin(); }
    PdkBank** end() override { return banks.end(); }

    // Null for an out-of-range index, as ReferenceCountedArray's operator[] gives.
    PdkBank::Ptr operator[] (int index) const override { return banks[index]; }
    int indexOf (const PdkBank* bank) const override;
    int size() const override { return banks.size(); }

    void swap (int a, int b) override;
    void move (int from, int to) override;
    void remove (int index) override;

    PdkBank::Ptr add (const PdkBank* bank) override;
    PdkBank::Ptr insert (int index, const PdkBank* bank) override;
    PdkBank::Ptr replace (int index, const PdkBank* bank) override;

    void deleteContent() override;

    juce::Result loadFromJsonFile (const juce::File& file) override;
    void saveIfNeeded() override;
    juce::var saveToJson() const override;
    void setSaveGate (SaveGate* gate) override { saveGate = gate; }
    void restoreFromJson (const juce::var& json) override;
    void setSampleRetention (const SampleRetention* retention) override { sampleRetention = retention; }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    /** Forgets every bank without touching files. */
    void clear();

    // Same flag as hasUnsavedChanges(), reachable without the interface.
    bool isDirty() const noexcept { return dirty; }
    bool hasUnsavedChanges() const override { return dirty; }
    juce::Result getLastSaveResult() const override { return lastSaveResult; }
    void setSaveFailureCallback (std::function<void (const juce::Result&)> callback) override { onSaveFailed = std::move (callback); }
    void deleteUnreferencedWavFiles() const override;

private:
    void changed();
    void unregisterAll();
    std::set<juce::String> getRetainedFileNames() const;

    // Empty until loaded, or after loading a file that could not be moved aside; while it is
    // empty, insert and replace return null.
    juce::File jsonFile;
    juce::ReferenceCountedArray<PdkBank> banks;
    bool dirty = false;
    // True only after loading a readable file; the sample clean-up requires it.
    bool loadedCleanly = false;
    juce::Result lastSaveResult = juce::Result::ok();
    std::function<void (const juce::Result&)> onSaveFailed;
    // Neither pointer is deleted by the collection; both may be null.
    SaveGate* saveGate = nullptr;
    const SampleRetention* sampleRetention = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdkBankCollectionImpl)
};
} // namespace padkit::dataset
