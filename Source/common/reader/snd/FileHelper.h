#pragma once

#include <juce_core/juce_core.h>

namespace snd
{
/** File-system helpers of the reader library. */
class FileHelper
{
public:
    /** The file's absolute path with every symbolic link along it resolved;
        the path as given when it cannot be resolved (for example when it does
        not exist). */
    static juce::String getRealPath (const juce::File& file);

private:
    FileHelper() = delete;
};
} // namespace snd
