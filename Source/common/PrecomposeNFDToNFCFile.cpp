#include "common/PrecomposeNFDToNFCFile.h"

#include <cstdlib>
#include <utf8proc.h>

namespace common
{
juce::File precomposeNFDToNFCFile (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return file;

    std::unique_ptr<utf8proc_uint8_t, decltype (&std::free)> composed (
        utf8proc_NFC (reinterpret_cast<const utf8proc_uint8_t*> (path.toRawUTF8())), &std::free);

    // Invalid UTF-8 cannot be normalised; the path is then used as it is.
    if (composed == nullptr)
        return file;

    return juce::File (juce::String::fromUTF8 (reinterpret_cast<const char*> (composed.get())));
}
} // namespace common
