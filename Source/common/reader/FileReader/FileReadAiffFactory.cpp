/*
 * Offers a FileReadAiff for paths ending in ".aif", ".aiff" or ".aifc", and nothing for other
 * paths.
 */
#include "common/reader/FileReader/FileReadAiffFactory.h"

#include "common/reader/FileReader/FileReadAiff.h"

namespace sndxfrm
{
AbstractReader* FileReadAiffFactory::createReaderFor (const juce::String& path) const
{
    return pathHasExtension (path, { ".aif", ".aiff", ".aifc" }) ? new FileReadAiff() : nullptr;
}
} // namespace sndxfrm
