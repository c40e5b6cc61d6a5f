#pragma once

#include "common/reader/IIndividualReaderFactory.h"

namespace sndxfrm
{
/** Makes a FileReadFlac for ".flac", ".fla" files (any case). */
class FileReadFlacFactory : public IIndividualReaderFactory
{
public:
    AbstractReader* createReaderFor (const juce::String& path) const override;
};
} // namespace sndxfrm
