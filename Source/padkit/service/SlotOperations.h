#pragma once

#include "padkit/service/ServiceContext.h"

namespace padkit::service
{
/** The slots of the selected bank: assigning audio, selection, swapping,
    deleting, cut, copy and paste, renaming. One part of PadkitService. */
class SlotOperations : public virtual ServiceContext
{
public:
    SlotOperations() = default;

    bool assignAudioFile (const int& slotIdx, const juce::File& file);
    bool selectSlot (const int& slotIdx);
    bool swapSlot (const int& fromIdx, const int& toIdx);
    bool deleteSlot (const int& slotIdx);
    bool copySlot (const int& slotIdx);
    bool cutSlot (const int& slotIdx);
    bool pasteSlot (const int& slotIdx);
    bool changeSlotName (const int& slotIdx, const juce::String& name);

private:
    JUCE_DECLARE_NON_COPYABLE (SlotOperations)
};
} // namespace padkit::service
