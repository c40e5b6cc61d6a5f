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

    /** The changes between a begin and its end (a knob turn, a drag) are one undo step. */
    virtual void invokeBeginEditGesture() = 0;
    virtual void invokeEndEditGesture() = 0;
};
} // namespace padkit::slot_detail
