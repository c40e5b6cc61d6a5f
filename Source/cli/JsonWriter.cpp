/*
 * Implements the chained JSON object builder: each set stores a property on a DynamicObject held
 * through a var and returns the writer for the next call. print writes a finished document, not on
 * one line, to standard output, then adds a newline and flushes.
 */
#include "cli/JsonWriter.h"

#include <cmath>
#include <iostream>

namespace cli
{
JsonWriter::JsonWriter()
    : object (new juce::DynamicObject())
{
}

JsonWriter& JsonWriter::set (const juce::Identifier& name, const juce::var& value)
{
    object.getDynamicObject()->setProperty (name, value);
    return *this;
}

// Rounding to milliseconds: 1.23456 s is stored as 1.235.
JsonWriter& JsonWriter::setSeconds (const juce::Identifier& name, double seconds)
{
    // JSON has no infinity or NaN: an unknown length is null.
    return set (name, std::isfinite (seconds) ? juce::var (std::round (seconds * 1000.0) / 1000.0) : juce::var());
}

void JsonWriter::print (const juce::var& document)
{
    std::cout << juce::JSON::toString (document, false) << "\n"
              << std::flush;
}
} // namespace cli
