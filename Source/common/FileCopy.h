#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Byte-for-byte copies of large files, such as the sample WAVs that export
    and import move between the data set and a drive. The bytes are moved by
    the kernel (sendfile) where it can, like cp does, instead of through small
    buffers in this process; otherwise through a large buffer. */
class FileCopy
{
public:
    /** Copies source to target, replacing any target file. On failure the
        target is deleted and false is returned. */
    static bool copy (const juce::File& source, const juce::File& target);

private:
    FileCopy() = delete;
};
} // namespace common
