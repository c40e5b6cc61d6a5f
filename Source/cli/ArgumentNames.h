#pragma once

#include <juce_core/juce_core.h>

namespace cli
{
/** Turns command-line arguments into strings, also those that are not valid
    UTF-8 (file names from other systems).

    The framework's strings hold Unicode only, so such a name cannot be passed
    on as it is: it would reach the file system as other bytes and name
    another file. An argument that names an existing file is replaced by a
    symbolic link with a valid name (invalid bytes shown as U+FFFD) in a
    private temporary folder, which goes when this object goes; the program
    then opens the file through the link and records the valid name. */
class ArgumentNames
{
public:
    ArgumentNames() = default;
    ~ArgumentNames();

    juce::String convert (const char* argument);

    /** The UTF-8 text with every invalid byte sequence replaced by U+FFFD. */
    static juce::String decodeLeniently (const char* text);

    static bool isValidUtf8 (const char* text);

private:
    juce::File linkFolder;

    JUCE_DECLARE_NON_COPYABLE (ArgumentNames)
};
} // namespace cli
