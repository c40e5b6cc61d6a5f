/*
 * Picks the WAV reader by extension alone: a path ending in .wav gets a new FileReadWav, and any
 * other path gets null.
 */
#include "common/reader/FileReader/FileReadWavFactory.h"

#include "common/reader/FileReader/FileReadWav.h"

namespace sndxfrm
{
AbstractReader* FileReadWavFactory::createReaderFor (const juce::String& path) const
{
    return pathHasExtension (path, { ".wav" }) ? new FileReadWav() : nullptr;
}
} // namespace sndxfrm
