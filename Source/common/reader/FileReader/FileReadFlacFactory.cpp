/*
 * Returns a new FileReadFlac when the path ends in ".flac" or ".fla", otherwise nullptr.
 */
#include "common/reader/FileReader/FileReadFlacFactory.h"

#include "common/reader/FileReader/FileReadFlac.h"

namespace sndxfrm
{
AbstractReader* FileReadFlacFactory::createReaderFor (const juce::String& path) const
{
    return pathHasExtension (path, { ".flac", ".fla" }) ? new FileReadFlac() : nullptr;
}
} // namespace sndxfrm
