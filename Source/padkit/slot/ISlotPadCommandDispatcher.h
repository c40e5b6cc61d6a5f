#pragma once

#include <juce_core/juce_core.h>

namespace padkit::slot
{
/** The actions of the pads. */
class ISlotPadCommandDispatcher
{
public:
    virtual ~ISlotPadCommandDispatcher() = default;

    virtual void invokeAssignAudioCmd (const int& slotIdx, const juce::File& file) = 0;
    virtual void invokeChangeGainDbCmd (const int& slotIdx, const float& gainDb) = 0;
};
} // namespace padkit::slot
