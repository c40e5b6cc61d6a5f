#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Byte-for-byte copies of large files, such as the sample WAVs that export
    and import move between the data set and a drive. The copy is written
    through CheckedFileWriter: complete under the target's name, or not there. */
class FileCopy
{
public:
    /** Copies a regular file to target, replacing any target file only once
        the copy is complete and on the disk. False on any failure; the
        previous target then stays as it was. */
    static bool copy (const juce::File& source, const juce::File& target);

private:
    FileCopy() = delete;
};
} // namespace common
