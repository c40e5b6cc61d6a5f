/*
 * Declares the pad view model, which sits between the data mediator and the pad panels. It caches
 * one SlotPadInfoData per slot. It forwards pad commands to the mediator, and it broadcasts slot
 * updates to SlotPadObserver views, either all at once or per field.
 */
#pragma once

#include "padkit/dataset/PdkSlotList.h"
#include "padkit/service/IPadkitDataMediator.h"
#include "padkit/slot/ISlotPadCommandDispatcher.h"
#include "padkit/slot/SlotPadObserver.h"

#include <array>

namespace padkit::slot
{
/** The state of the four pads: audio file, playback range, loop and gain. */
class SlotPadViewModel : public ISlotPadCommandDispatcher
{
public:
    explicit SlotPadViewModel (padkit::service::IPadkitDataMediator& mediator);

    /** Registers the observer once and sends it all four pads. */
    void addObserver (SlotPadObserver* observer);
    void removeObserver (SlotPadObserver* observer);
    // Uses at(), so an index outside the bank throws std::out_of_range, while the update methods
    // ignore such indices.
    const SlotPadInfoData& getPad (int idx) const { return pads.at ((size_t) idx); }

    void invokeAssignAudioCmd (const int& slotIdx, const juce::File& file) override;

    void invokeAssignAudioFilesCmd (const int& slotIdx, const juce::StringArray& paths) override;
    void invokeChangeGainDbCmd (const int& slotIdx, const float& gainDb) override;
    void invokeBeginEditGesture() override;
    void invokeEndEditGesture() override;

    // With notify false, the cache changes without telling any observer.
    void updateSlotList (const padkit::dataset::PdkSlotList& list, bool notify);
    void updateSlot (const padkit::dataset::PdkSlot& slot, const int& idx, bool notify);
    void updateRangeStart (const double& seconds, const int& idx, bool notify);
    void updateRangeEnd (const double& seconds, const int& idx, bool notify);
    void updateLoopMode (const bool& loop, const int& idx, bool notify);
    void updateGain (const float& gainDb, const int& idx, bool notify);

    static SlotPadInfoData makeInfo (const padkit::dataset::PdkSlot& slot);

private:
    void notifyAll();

    // The views told about every change. Adding the same observer twice still registers it only
    // once.
    juce::ListenerList<SlotPadObserver> observers;
    padkit::service::IPadkitDataMediator& mediator;
    // One entry per slot of the bank, indexed by slot number. This is the only pad state that
    // observers are shown.
    std::array<SlotPadInfoData, padkit::dataset::DeviceLimits::numSlotsPerBank> pads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotPadViewModel)
};
} // namespace padkit::slot
