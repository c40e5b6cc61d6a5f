#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Reads the small text files of /proc and /sys. Their reported size is 0 or
    a page, so they are read to the end with plain read() calls instead of
    trusting the size, and never more than a limit. */
class SystemTextFile
{
public:
    /** The file's text, or an empty string when it cannot be read. */
    static juce::String read (const juce::File& file, size_t maxBytes = 4 * 1024 * 1024);

    /** The text with surrounding white space removed (sysfs values end in a newline). */
    static juce::String readTrimmed (const juce::File& file);

private:
    SystemTextFile() = delete;
};
} // namespace common
