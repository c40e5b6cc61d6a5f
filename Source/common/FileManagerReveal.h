#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Shows a file or folder in the desktop's file manager.

    A file is shown selected in its folder through the file manager's D-Bus
    interface (org.freedesktop.FileManager1) when one answers, else its folder
    is opened; a folder is opened itself. The path travels as a file:// URI in
    an argument vector to a program started without a shell, so no character
    of a file name is ever interpreted. */
class FileManagerReveal
{
public:
    /** Returns false when no program could be started. */
    static bool reveal (const juce::File& fileOrFolder);

    /** The argument vectors reveal() tries, in order (for tests). */
    static juce::Array<juce::StringArray> commandsFor (const juce::File& fileOrFolder);

    /** Starts a program detached from this process (its exit is reaped at
        once, so no zombie is left); arguments are passed as they are. */
    static bool startDetached (const juce::StringArray& arguments);

    FileManagerReveal() = delete;
};
} // namespace common
