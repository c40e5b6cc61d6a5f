#include "common/reader/snd/FileHelper.h"

#include <climits>
#include <cstdlib>

namespace snd
{
juce::String FileHelper::getRealPath (const juce::File& file)
{
    const auto fullPath = file.getFullPathName();

    // realpath resolves every link along the path, the last component included.
    if (char* resolved = ::realpath (fullPath.toRawUTF8(), nullptr))
    {
        const auto result = juce::String::fromUTF8 (resolved);
        std::free (resolved);
        return result;
    }

    return fullPath;
}
} // namespace snd
