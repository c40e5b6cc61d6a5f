/*
 * Offers a FileReadAac for paths whose extension is ".aac", and no reader for any other path.
 */
#include "common/reader/FileReader/FileReadAacFactory.h"

#include "common/reader/FileReader/FileReadAac.h"

namespace sndxfrm
{
AbstractReader* FileReadAacFactory::createReaderFor (const juce::String& path) const
{
    return pathHasExtension (path, { ".aac" }) ? new FileReadAac() : nullptr;
}
} // namespace sndxfrm
