#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Reading and writing the application's JSON files. Writes go to a temporary
    file beside the target that is flushed and renamed over it, so a crash or a
    full disk never leaves a truncated file behind.
*/
class JsonFile
{
public:
    /** The framework's multi-line JSON with at most 15 decimal places. */
    static juce::String toText (const juce::var& value);

    /** Writes the text atomically; the old file stays untouched on failure. */
    static juce::Result writeTextAtomically (const juce::File& target, const juce::String& text);

    static juce::Result writeAtomically (const juce::File& target, const juce::var& value);

    /** The parsed content, or a void var when the file is missing or unparsable. */
    static juce::var read (const juce::File& file);

private:
    JsonFile() = delete;
};
} // namespace common
