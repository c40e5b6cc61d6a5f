#pragma once

#include "common/reader/IIndividualReaderFactory.h"

namespace sndxfrm
{
/** Makes a FileReadAiff for ".aif", ".aiff" files (any case). */
class FileReadAiffFactory : public IIndividualReaderFactory
{
public:
    AbstractReader* createReaderFor (const juce::String& path) const override;
};
} // namespace sndxfrm
