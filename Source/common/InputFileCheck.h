#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Decides whether a file the user chose may be opened for reading, before
    anything opens it: only regular files are (a FIFO would block the reader
    for ever, a device would be read without end), and each refusal says what
    is wrong with the path. */
class InputFileCheck
{
public:
    enum class Problem
    {
        none,
        notFound,
        isFolder,
        isFifo,
        isDevice,
        notRegular,
        notReadable,
        symlinkLoop,
        pathTooLong
    };

    static Problem check (const juce::File& file);

    /** A sentence naming the problem (without the path), for messages. */
    static juce::String describe (Problem problem);

    /** The failure message "<path>: <problem>", or ok. */
    static juce::Result checkReadable (const juce::File& file);

private:
    InputFileCheck() = delete;
};
} // namespace common
