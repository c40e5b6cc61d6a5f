#pragma once

#include "common/reader/IIndividualReaderFactory.h"

namespace sndxfrm
{
/** Makes a FileReadAac for ".aac" files (any case). */
class FileReadAacFactory : public IIndividualReaderFactory
{
public:
    AbstractReader* createReaderFor (const juce::String& path) const override;
};
} // namespace sndxfrm
