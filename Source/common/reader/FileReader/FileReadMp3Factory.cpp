/*
 * Returns a new FileReadMp3 when the path ends in ".mp3", otherwise nullptr.
 */
#include "common/reader/FileReader/FileReadMp3Factory.h"

#include "common/reader/FileReader/FileReadMp3.h"

namespace sndxfrm
{
AbstractReader* FileReadMp3Factory::createReaderFor (const juce::String& path) const
{
    return pathHasExtension (path, { ".mp3" }) ? new FileReadMp3() : nullptr;
}
} // namespace sndxfrm
