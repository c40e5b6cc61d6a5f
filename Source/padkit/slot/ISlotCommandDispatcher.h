#pragma once

#include <juce_core/juce_core.h>

namespace padkit::slot
{
/** The actions of the slot list. */
class ISlotCommandDispatcher
{
public:
    virtual ~ISlotCommandDispatcher() = default;

    virtual void invokeAssignAudioCmd (const int& slotIdx, const juce::File& file) = 0;
    /** Several files or folders dropped at once, starting at slotIdx. */
    virtual void invokeAssignAudioFilesCmd (const int& slotIdx, const juce::StringArray& paths) = 0;
    virtual void invokeSelectSlotCmd (const int& slotIdx) = 0;
    virtual void invokeSwapSlotCmd (const int& fromIdx, const int& toIdx) = 0;
    virtual void invokeDeleteSlotCmd (const int& slotIdx) = 0;
    virtual void invokeCutSlotCmd (const int& slotIdx) = 0;
    virtual void invokeCopySlotCmd (const int& slotIdx) = 0;
    virtual void invokePasteCmd (const int& slotIdx) = 0;
    virtual void invokeChangeSlotNameCmd (const int& slotIdx, const juce::String& name) = 0;
};
} // namespace padkit::slot
