#pragma once

#include "common/reader/IIndividualReaderFactory.h"

namespace sndxfrm
{
/** Makes a FileReadWav for ".wav" files (any case). */
class FileReadWavFactory : public IIndividualReaderFactory
{
public:
    AbstractReader* createReaderFor (const juce::String& path) const override;
};
} // namespace sndxfrm
