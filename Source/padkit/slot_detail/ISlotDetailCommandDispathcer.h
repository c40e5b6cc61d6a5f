#pragma once

namespace padkit::slot_detail
{
/** The actions of the slot detail editor; all act on the selected slot. */
class ISlotDetailCommandDispathcer
{
public:
    virtual ~ISlotDetailCommandDispathcer() = default;

    virtual void invokeChangeBpmCmd (const int& bpmX100) = 0;
    virtual void invokeChangeBeatCmd (const int& beatX100) = 0;
    virtual void invokeHalfBeatCmd (const int& beatX100) = 0;
    virtual void invokeDoubleBeatCmd (const int& beatX100) = 0;
    virtual void invokeChangeStartTimeCmd (const double& seconds) = 0;
    virtual void invokeChangeEndTimeCmd (const double& seconds) = 0;
    virtual void invokeChangeSlotTimeRangeCmd (const double& startSeconds, const double& endSeconds) = 0;
    virtual void invokeChangeGainDbCmd (const float& gainDb) = 0;
    virtual void invokeChangeLoopModeCmd (const bool& loop) = 0;
    virtual void invokeChangeCalcBpmModeCmd (const bool& on) = 0;
    virtual void invokeCalcBpmCmd (const int& beatX100) = 0;
    /** Starts the markers at the first hit and ends them after the last (one undo step). */
    virtual void invokeTrimSilenceCmd() = 0;
    /** Sets the gain so that the trimmed range peaks at 0 dBFS (one undo step). */
    virtual void invokeNormalizeGainCmd() = 0;
    /** Estimates the tempo of the trimmed range in the background; observers
        hear onSlotBpmEstimated(). A newer request or another slot supersedes it. */
    virtual void requestBpmEstimate() = 0;

    /** The changes between a begin and its end (a knob turn, a drag) are one undo step. */
    virtual void invokeBeginEditGesture() = 0;
    virtual void invokeEndEditGesture() = 0;
};
} // namespace padkit::slot_detail
