/*
 * Returns a new FileReadAlac when the path ends in ".m4a" or ".mp4", otherwise nullptr.
 */
#include "common/reader/FileReader/FileReadAlacFactory.h"

#include "common/reader/FileReader/FileReadAlac.h"

namespace sndxfrm
{
AbstractReader* FileReadAlacFactory::createReaderFor (const juce::String& path) const
{
    return pathHasExtension (path, { ".m4a", ".mp4" }) ? new FileReadAlac() : nullptr;
}
} // namespace sndxfrm
