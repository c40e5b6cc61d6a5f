#pragma once

#include <juce_core/juce_core.h>

namespace cli
{
/** Builds one JSON object, member by member in the order they are set, and
    prints documents to standard output. The machine-readable output of the
    tool (--json) is made only through this class, so that every command
    writes the same way: one document, UTF-8, ended by a newline. */
class JsonWriter
{
public:
    JsonWriter();

    JsonWriter& set (const juce::Identifier& name, const juce::var& value);

    /** A number of seconds, rounded to milliseconds as the text output shows them. */
    JsonWriter& setSeconds (const juce::Identifier& name, double seconds);

    juce::var get() const { return object; }

    /** Prints the document to standard output. */
    static void print (const juce::var& document);

private:
    juce::var object;
};
} // namespace cli
