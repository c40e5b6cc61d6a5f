#pragma once

#include "padkit/dataset/PdkBankList.h"

#include <functional>
#include <memory>

namespace padkit::dataset
{
class SaveGate;
class SampleRetention;

/** The device set: 15 banks of 4 slots and the favourite bank, stored in
    model.json. It saves itself 3 seconds after the last change. */
class PdkModel : public juce::ChangeBroadcaster
{
public:
    static std::unique_ptr<PdkModel> createInstance();

    ~PdkModel() override = default;

    virtual const PdkBankList& getBankList() const = 0;
    virtual PdkBankList& getBankList() = 0;

    virtual int getFavoriteIndex() const = 0;
    virtual void setFavoriteIndex (int index) = 0;

    /** Forgets everything without touching files. */
    virtual void clear() = 0;

    /** Deletes every slot's WAV file and schedules writing an empty model. */
    virtual void deleteContent() = 0;

    /** Loads model.json. A missing file gives an empty model; a file that
        cannot be read is moved aside and kept, the model is empty, its samples
        are never cleaned up, and the result fails. */
    virtual juce::Result loadFromJsonFile (const juce::File& file) = 0;
    virtual juce::var saveToJson() const = 0;

    /** Writes model.json now if anything changed since the last write. */
    virtual void saveIfNeeded() = 0;

    /** True while a change has not reached the file (a failed save included). */
    virtual bool hasUnsavedChanges() const = 0;

    /** How the last save ended. */
    virtual juce::Result getLastSaveResult() const = 0;

    /** Called on the message thread each time a save fails (the window shows
        it; the change stays pending and is saved again at the next change). */
    virtual void setSaveFailureCallback (std::function<void (const juce::Result&)> callback) = 0;

    /** Deletes the samples no slot names, when the model was loaded from a
        readable file and everything is saved. */
    virtual void deleteUnreferencedWavFiles() const = 0;

    /** Lets the data set hold saves back while it replaces the stored files. */
    virtual void setSaveGate (SaveGate* gate) = 0;

    /** Puts back a state that saveToJson() gave, in place: only the banks
        whose content differs are loaded again, and the change is saved like
        any edit. */
    virtual void restoreFromJson (const juce::var& json) = 0;

    /** Samples the clean-up keeps although no slot names them; may be null. */
    virtual void setSampleRetention (const SampleRetention* retention) = 0;
};
} // namespace padkit::dataset
