#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Reading and writing the application's JSON files.

    Writes go through CheckedFileWriter: a temporary file beside the target,
    every step checked, renamed over it, so a crash or a full disk never
    leaves a truncated file and a failed write is never taken for a saved one.

    Every read is bounded: the file's size and the text's nesting depth are
    checked before the framework's parser, which recurses once per level and
    would run out of stack on a deeply nested file.
*/
class JsonFile
{
public:
    /** Far above any file of ours (a full bank collection is a few hundred
        kilobytes), far below what would hurt to load. */
    static constexpr juce::int64 maxFileSize = 16 * 1024 * 1024;

    /** Our files nest five levels deep. */
    static constexpr int maxNestingDepth = 32;

    /** The framework's multi-line JSON with at most 15 decimal places. */
    static juce::String toText (const juce::var& value);

    /** Writes the text atomically; the old file stays untouched on failure. */
    static juce::Result writeTextAtomically (const juce::File& target, const juce::String& text);

    static juce::Result writeAtomically (const juce::File& target, const juce::var& value);

    /** True when the file is a regular file whose bytes are exactly the
        text's UTF-8: writing the text again would change nothing. */
    static bool holdsText (const juce::File& file, const juce::String& text);

    /** What reading a file gave. */
    struct ReadResult
    {
        enum class Status
        {
            ok,
            missing,
            unreadable
        };

        Status status = Status::missing;
        juce::var value;
        juce::String reason; // why it is unreadable

        bool isOk() const noexcept { return status == Status::ok; }
        bool isUnreadable() const noexcept { return status == Status::unreadable; }
    };

    /** Reads and parses a file within the limits. A file that exists but is
        not a regular file, is too large, is not UTF-8, nests too deeply or
        does not parse is unreadable, never empty. */
    static ReadResult readChecked (const juce::File& file);

    /** Parses text within the limits (for JSON that does not come from a
        file of its own, such as a package entry). */
    static juce::Result parseBounded (const juce::String& text, juce::var& result);

    /** The parsed content, or a void var when the file is missing or unreadable. */
    static juce::var read (const juce::File& file);

    /** True when brackets nest deeper than maxDepth outside strings. */
    static bool nestsDeeperThan (const juce::String& text, int maxDepth);

private:
    JsonFile() = delete;
};
} // namespace common
