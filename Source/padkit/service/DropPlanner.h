#pragma once

#include <juce_core/juce_core.h>

namespace padkit::service
{
/** Which file of a multi-file or folder drop goes into which slot.

    The files fill the slot dropped on and the slots after it in the bank, in
    natural name order ("Kick 2" before "Kick 10"); a folder stands for the
    audio files directly inside it. What finds no slot, and what is not an
    audio file, is kept in the plan so that it can be named to the user.
    Pure: reads folder listings only, any thread. */
class DropPlanner
{
public:
    struct Assignment
    {
        int slot = 0;
        juce::File file;
    };

    struct Plan
    {
        juce::Array<Assignment> assignments;
        juce::Array<juce::File> leftOver; ///< audio files past the bank's last slot
        juce::Array<juce::File> notAudio; ///< dropped files whose names no reader takes
    };

    /** paths: the dropped files and folders, in any order. */
    static Plan plan (const juce::StringArray& paths, int firstSlot, int numSlots);

    /** The audio files of the drop in the order they fill slots. */
    static juce::Array<juce::File> collectAudioFiles (const juce::StringArray& paths, juce::Array<juce::File>* notAudio);

    /** True when the drop holds anything a slot could take: an audio file or a folder. */
    static bool mayHoldAudio (const juce::StringArray& paths);

    /** True when the drop is more than one audio file: a folder, or several files. */
    static bool isMultiple (const juce::StringArray& paths);

    static bool isAudioFileName (const juce::String& fileName);

    /** Natural order of names, case-insensitive; ties by full path. */
    static bool comesBefore (const juce::File& a, const juce::File& b);

    DropPlanner() = delete;
};
} // namespace padkit::service
