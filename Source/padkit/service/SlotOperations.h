#pragma once

#include "padkit/service/BackgroundTaskRunner.h"
#include "padkit/service/DropPlanner.h"
#include "padkit/service/ServiceContext.h"
#include "padkit/service/SlotBatchConverter.h"

namespace padkit::service
{
/** The slots of the selected bank: assigning audio, selection, swapping,
    deleting, cut, copy and paste, renaming. One part of PadkitService. */
class SlotOperations : public virtual ServiceContext
{
public:
    SlotOperations() = default;

    bool assignAudioFile (const int& slotIdx, const juce::File& file);

    /** Fills the slot and the ones after it from several files or folders
        (see DropPlanner), converting in the background through the task
        runner; the slots change on the message thread once the conversions
        are done, and what was not assigned is named in one message.
        Without a task runner the work is done at once and the result says
        whether every file found its slot; with one, whether it started. */
    bool assignAudioFiles (const int& firstSlotIdx, const juce::StringArray& paths);

    /** Where multi-file conversions run; null runs them at once. */
    void setBackgroundTaskRunner (BackgroundTaskRunner* runner) noexcept { taskRunner = runner; }
    bool selectSlot (const int& slotIdx);
    bool swapSlot (const int& fromIdx, const int& toIdx);
    bool deleteSlot (const int& slotIdx);
    bool copySlot (const int& slotIdx);
    bool cutSlot (const int& slotIdx);
    bool pasteSlot (const int& slotIdx);
    bool changeSlotName (const int& slotIdx, const juce::String& name);

private:
    struct NoProgress final : padkit::dataset::TaskProgress
    {
        bool shouldCancel() override { return false; }
        void setProgress (double) override {}
    };

    /** The device's rules for a slot that took a new WAV: name length, one-shot slots. */
    void applyAssignRules (int slotIdx, padkit::dataset::PdkSlot& slot);

    /** What every assignment does after the slot took its new WAV. */
    void finishAssign (int slotIdx, padkit::dataset::PdkSlot& slot, const juce::File& file, const common::AudioFileTools::SourceProfile& profile, bool selectIt);
    /** True when every file of the drop is now in its slot. */
    bool adoptBatch (SlotBatchConverter& batch, int bankIdx, const DropPlanner::Plan& plan);
    bool adoptBatchInto (SlotBatchConverter& batch, int bankIdx, const DropPlanner::Plan& plan);

    /** Called once a multi-file drop's conversions have been taken into the slots (or given up). */
    virtual void batchAdopted() {}

    /** Called after a slot took new audio (one file or a file of a drop), inside the assignment's edit. */
    virtual void audioAssigned (int /*slotIdx*/) {}

    BackgroundTaskRunner* taskRunner = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SlotOperations)
};
} // namespace padkit::service
