/*
 * Declares the model behind the slot list: it caches the selected bank's rows and selected index,
 * passes gesture commands to the mediator as ISlotCommandDispatcher, and tells SlotObserver views
 * what changed. Whoever owns the data calls the update methods, and each one's notify argument
 * decides whether observers hear of the change.
 */
#pragma once

#include "padkit/dataset/PdkSlotList.h"
#include "padkit/service/IPadkitDataMediator.h"
#include "padkit/slot/ISlotCommandDispatcher.h"
#include "padkit/slot/SlotObserver.h"

namespace padkit::slot
{
/** The state of the slot list: the four slots of the selected bank and the
    selected slot, which every edit of the detail editor acts on. */
class SlotViewModel : public ISlotCommandDispatcher
{
public:
    explicit SlotViewModel (padkit::service::IPadkitDataMediator& mediator);

    // Must be called on the message thread; the new observer receives onSlotLoaded before this
    // returns.
    void addObserver (SlotObserver* observer);
    void removeObserver (SlotObserver* observer);
    // Zero until the first valid updateSelectedIdx.
    int getSelectedIdx() const noexcept { return selectedIdx; }
    // Uses at(), so an index outside the bank throws std::out_of_range instead of reading past the
    // array.
    const SlotRowInfoData& getRow (int idx) const { return rows.at ((size_t) idx); }

    void invokeAssignAudioCmd (const int& slotIdx, const juce::File& file) override;

    void invokeAssignAudioFilesCmd (const int& slotIdx, const juce::StringArray& paths) override;
    void invokeSelectSlotCmd (const int& slotIdx) override;
    void invokeSwapSlotCmd (const int& fromIdx, const int& toIdx) override;
    void invokeDeleteSlotCmd (const int& slotIdx) override;
    void invokeCutSlotCmd (const int& slotIdx) override;
    void invokeCopySlotCmd (const int& slotIdx) override;
    void invokePasteCmd (const int& slotIdx) override;
    void invokeChangeSlotNameCmd (const int& slotIdx, const juce::String& name) override;

    void updateSlotList (const padkit::dataset::PdkSlotList& list, bool notify);
    void updateSlot (const padkit::dataset::PdkSlot& slot, const int& idx, bool notify);
    void updateSlotName (const juce::String& name, const int& idx, bool notify);
    void updateSlotTime (const double& seconds, const int& idx, bool notify);
    void updateLoopMode (const bool& loop, const int& idx, bool notify);
    void updateSelectedIdx (const int& idx, bool notify);

    /** The row a slot shows. */
    static SlotRowInfoData makeRow (const padkit::dataset::PdkSlot& slot);

private:
    std::unique_ptr<SlotListInfoData> makeInfo() const;

    // Holds the views without owning them; each must be removed before it is destroyed.
    juce::ListenerList<SlotObserver> observers;
    padkit::service::IPadkitDataMediator& mediator;
    int selectedIdx = 0;
    // Default rows until updateSlotList or updateSlot fills them.
    std::array<SlotRowInfoData, padkit::dataset::DeviceLimits::numSlotsPerBank> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotViewModel)
};
} // namespace padkit::slot
