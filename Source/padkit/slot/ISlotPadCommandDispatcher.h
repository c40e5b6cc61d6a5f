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
    /** Several files or folders dropped at once, starting at slotIdx. */
    virtual void invokeAssignAudioFilesCmd (const int& slotIdx, const juce::StringArray& paths) = 0;
    virtual void invokeChangeGainDbCmd (const int& slotIdx, const float& gainDb) = 0;

    /** The changes between a begin and its end (a drag of a gain slider) are one undo step. */
    virtual void invokeBeginEditGesture() = 0;
    virtual void invokeEndEditGesture() = 0;
};
} // namespace padkit::slot
