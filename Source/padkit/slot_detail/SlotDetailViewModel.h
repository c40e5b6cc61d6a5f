/*
 * Declares the slot detail view model, which implements the command dispatcher and is
 * weak-referenceable so that a posted tempo result can check the model still exists. It owns at
 * most one BpmEstimateThread at a time. estimateGeneration decides whether a result is still
 * wanted, and estimateDelivered together with estimate decides whether an estimate counts as
 * running.
 */
#pragma once

#include "padkit/dataset/PdkSlot.h"
#include "padkit/service/IPadkitDataMediator.h"
#include "padkit/slot_detail/ISlotDetailCommandDispathcer.h"
#include "padkit/slot_detail/SlotDetailObserver.h"

namespace padkit::slot_detail
{
/** The state of the slot detail editor: the selected slot's file, range,
    length, loop, gain, beats, BPM and the BPM calculation mode. */
class SlotDetailViewModel : public ISlotDetailCommandDispathcer
{
public:
    explicit SlotDetailViewModel (padkit::service::IPadkitDataMediator& mediator);
    /** Waits for a running tempo estimate, which it cancels first. */
    ~SlotDetailViewModel() override;

    // Both must be called on the message thread. addObserver tells the new observer the current
    // state straight away, and a null observer is ignored.
    void addObserver (SlotDetailObserver* observer);
    void removeObserver (SlotDetailObserver* observer);
    double getBeatValue() const noexcept { return info.beats; }
    const SlotDetailInfoData& getInfo() const noexcept { return info; }

    void invokeChangeBpmCmd (const int& bpmX100) override;
    void invokeChangeBeatCmd (const int& beatX100) override;
    void invokeHalfBeatCmd (const int& beatX100) override;
    void invokeDoubleBeatCmd (const int& beatX100) override;
    void invokeChangeStartTimeCmd (const double& seconds) override;
    void invokeChangeEndTimeCmd (const double& seconds) override;
    void invokeChangeSlotTimeRangeCmd (const double& startSeconds, const double& endSeconds) override;
    void invokeChangeGainDbCmd (const float& gainDb) override;
    void invokeChangeLoopModeCmd (const bool& loop) override;
    void invokeChangeCalcBpmModeCmd (const bool& on) override;
    void invokeCalcBpmCmd (const int& beatX100) override;
    void invokeTrimSilenceCmd() override;
    void invokeNormalizeGainCmd() override;
    // Starts a fresh background estimate for the current range and supersedes any earlier one.
    void requestBpmEstimate() override;
    /** True from a request until its result has been told. */
    bool isEstimatingBpm() const noexcept { return estimate != nullptr && ! estimateDelivered; }
    void invokeBeginEditGesture() override;
    void invokeEndEditGesture() override;

    // The update methods refresh info from the data side. With notify false, info still changes
    // but observers are not told.
    void updateSlotDetail (const int& idx, const padkit::dataset::PdkSlot& slot, bool audioChanged, bool notify);
    void updateSlotDetailFromSource (const int& idx, const padkit::dataset::PdkSlot& slot, bool notify);
    void updateRangeStart (const double& seconds, bool notify);
    void updateRangeEnd (const double& seconds, bool notify);
    void updateLoopMode (const bool& loop, bool notify);
    void updateGain (const float& gainDb, bool notify);
    void updateBeatValue (const int& beatX100, bool notify);
    void updateBpmValue (const int& bpmX100, bool notify);
    void updateCalcBpmMode (const bool& on, bool notify);
    void updateCalcBpm (const int& bpmX100, bool notify);

private:
    class BpmEstimateThread;

    void fillFrom (int idx, const padkit::dataset::PdkSlot& slot);
    /** Stops listening to the running estimate; its thread ends soon after. */
    void supersedeBpmEstimate();
    // Ignores any result whose generation differs from estimateGeneration.
    void deliverBpmEstimate (int generation, int slotIdx, std::optional<double> bpm);

    juce::ListenerList<SlotDetailObserver> observers;
    padkit::service::IPadkitDataMediator& mediator;
    SlotDetailInfoData info;

    // Holds the latest thread, even a cancelled one, until the next request or the destructor
    // joins it. isEstimatingBpm needs it to be non-null.
    std::unique_ptr<BpmEstimateThread> estimate;
    // Raised by every supersede; a result carrying an older value is dropped.
    int estimateGeneration = 0;
    // False only between a request and the delivery of its result.
    bool estimateDelivered = false;

    // Lets the result posted by the estimate thread find out whether this view model has been
    // destroyed.
    JUCE_DECLARE_WEAK_REFERENCEABLE (SlotDetailViewModel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotDetailViewModel)
};
} // namespace padkit::slot_detail
