/*
 * Fills the list with DeviceLimits::numSlotsPerBank new empty slots, and later reorders two of
 * them on request, notifying change listeners.
 */
#include "padkit/dataset/PdkSlotList.h"

#include "padkit/dataset/PdkSlotImpl.h"

namespace padkit::dataset
{
PdkSlotList::PdkSlotList()
{
    for (int i = 0; i < DeviceLimits::numSlotsPerBank; ++i)
        slots.add (new PdkSlotImpl());
}

void PdkSlotList::swap (int a, int b)
{
    if (juce::isPositiveAndBelow (a, slots.size()) && juce::isPositiveAndBelow (b, slots.size()))
        slots.swap (a, b);

    sendChangeMessage();
}
} // namespace padkit::dataset
