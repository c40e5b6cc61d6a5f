#pragma once

#include <juce_core/juce_core.h>

namespace cli
{
/** What the tool tells about a command beyond its one-line usage: its
    arguments and options for `zento8 COMMAND --help`, whether it can print
    JSON, and the exit statuses every command shares. */
struct CommandUsage
{
    /** True for the commands that print one JSON document with --json. */
    static bool acceptsJson (const juce::String& command);

    /** The lines under "Arguments and options:" for the command; empty when it has none. */
    static juce::StringArray getDetails (const juce::String& command);

    /** The exit statuses, one per line, as --help and the man page give them. */
    static juce::StringArray getExitStatuses();

    /** The options that come before the command. */
    static constexpr const char* globalOptions = "[--data-dir DIR] [--verbose]";

    static constexpr int success = 0;
    static constexpr int failure = 1;
    static constexpr int usageError = 2;
    static constexpr int doneWithWarnings = 3;
    static constexpr int interrupted = 130;
};
} // namespace cli
