/*
 * Declares the model implementation, which is both the listener of its own bank tree and, through
 * ClockTimer, the owner of the delayed save.
 */
#pragma once

#include "common/ClockTimer.h"
#include "padkit/dataset/PdkModel.h"

namespace padkit::dataset
{
class PdkModelImpl : public PdkModel,
                     public juce::ChangeListener,
                     public common::ClockTimer
{
public:
    // Milliseconds between the last change and the automatic write.
    static constexpr int autosaveDelayMs = 3000;

    PdkModelImpl();
    ~PdkModelImpl() override;

    const PdkBankList& getBankList() const override { return bankList; }
    PdkBankList& getBankList() override { return bankList; }

    int getFavoriteIndex() const override { return favoriteIndex; }
    void setFavoriteIndex (int index) override;

    void clear() override;
    void deleteContent() override;

    juce::Result loadFromJsonFile (const juce::File& file) override;
    juce::var saveToJson() const override;
    void saveIfNeeded() override;
    void setSaveGate (SaveGate* gate) override { saveGate = gate; }
    void restoreFromJson (const juce::var& json) override;
    void setSampleRetention (const SampleRetention* retention) override { sampleRetention = retention; }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    bool isDirty() const noexcept { return dirty; }
    bool hasUnsavedChanges() const override { return dirty; }
    juce::Result getLastSaveResult() const override { return lastSaveResult; }
    void setSaveFailureCallback (std::function<void (const juce::Result&)> callback) override { onSaveFailed = std::move (callback); }
    void deleteUnreferencedWavFiles() const override;

private:
    void markDirty();
    std::set<juce::String> getRetainedFileNames() const;
    void forEachBroadcaster (const std::function<void (juce::ChangeBroadcaster&)>& visit);

    // Empty when nothing may be written: after clear(), or when an unreadable file could not be
    // moved aside.
    juce::File jsonFile;
    // The model file's folder; restoreFromJson() loads banks relative to it.
    juce::File baseFolder;
    int favoriteIndex = 0;
    PdkBankList bankList;
    // Set by any change and cleared only by a save that succeeded.
    bool dirty = false;
    // True only after a load from a readable file; it gates the deletion of unreferenced samples.
    bool loadedCleanly = false;
    juce::Result lastSaveResult = juce::Result::ok();
    std::function<void (const juce::Result&)> onSaveFailed;
    // Not owned; a null gate is passed to RecordFile::save unchanged.
    SaveGate* saveGate = nullptr;
    const SampleRetention* sampleRetention = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdkModelImpl)
};
} // namespace padkit::dataset
