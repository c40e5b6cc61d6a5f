#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** The mounts listed in a mountinfo file (/proc/self/mountinfo). */
class MountTable
{
public:
    struct Entry
    {
        juce::String deviceNumber; // "major:minor"
        juce::String root;         // the folder of the file system mounted here, "/" for the whole
        juce::File mountPoint;
        juce::StringArray mountOptions;
        juce::String fileSystemType;
        juce::String source; // such as "/dev/sdb1"
        juce::StringArray superOptions;

        bool isReadOnly() const { return mountOptions.contains ("ro") || superOptions.contains ("ro"); }
    };

    /** The entries in the file's order; malformed lines are skipped. */
    static juce::Array<Entry> read (const juce::File& mountInfoFile);

    /** Parses the text of a mountinfo file. */
    static juce::Array<Entry> parse (const juce::String& text);

    /** Undoes the octal escapes (such as "\040" for a space) of a mountinfo field. */
    static juce::String unescape (const juce::String& field);

private:
    MountTable() = delete;
};
} // namespace common
