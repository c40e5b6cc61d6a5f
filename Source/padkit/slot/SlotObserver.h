/*
 * Callbacks through which the slot list follows a full load, a whole row, single row fields, the
 * bank name and the selection.
 */
#pragma once

#include "padkit/slot/SlotListInfoData.h"

#include <memory>

namespace padkit::slot
{
class SlotObserver
{
public:
    virtual ~SlotObserver() = default;

    // The caller keeps ownership; the observer only reads the data during the call.
    virtual void onSlotLoaded (const std::unique_ptr<SlotListInfoData>& info) = 0;
    virtual void onSlotChanged (int idx, bool hasAudio, const juce::String& name, double timeSec, bool loop) = 0;
    virtual void onBankNameChanged (const juce::String& name) = 0;
    virtual void onSlotNameChanged (int idx, const juce::String& name) = 0;
    virtual void onSlotTimeChanged (int idx, double timeSec) = 0;
    virtual void onSlotLoopChanged (int idx, bool loop) = 0;
    virtual void onSlotSelected (int idx) = 0;
};
} // namespace padkit::slot
