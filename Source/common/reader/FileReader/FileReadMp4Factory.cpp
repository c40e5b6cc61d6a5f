/*
 * Picks the MP4 reader by extension alone: a path ending in .m4a or .mp4 gets a new FileReadMp4,
 * and any other path gets null.
 */
#include "common/reader/FileReader/FileReadMp4Factory.h"

#include "common/reader/FileReader/FileReadMp4.h"

namespace sndxfrm
{
AbstractReader* FileReadMp4Factory::createReaderFor (const juce::String& path) const
{
    return pathHasExtension (path, { ".m4a", ".mp4" }) ? new FileReadMp4() : nullptr;
}
} // namespace sndxfrm
