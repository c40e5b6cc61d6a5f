/*
 * Callbacks that keep a pad in step with its slot, either whole or one field at a time; each names
 * the slot index.
 */
#pragma once

#include "padkit/slot/SlotPadInfoData.h"

namespace padkit::slot
{
class SlotPadObserver
{
public:
    virtual ~SlotPadObserver() = default;

    virtual void onSlotChanged (int idx, const SlotPadInfoData& info) = 0;
    virtual void onSlotStartTimeChanged (int idx, double seconds) = 0;
    virtual void onSlotEndTimeChanged (int idx, double seconds) = 0;
    virtual void onSlotLoopChanged (int idx, bool loop) = 0;
    virtual void onGainChanged (int idx, float gainDb) = 0;
};
} // namespace padkit::slot
