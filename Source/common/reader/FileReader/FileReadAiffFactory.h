#pragma once

#include "common/reader/IIndividualReaderFactory.h"

namespace sndxfrm
{
/** Makes a FileReadAiff for ".aif", ".aiff" and ".aifc" files (any case): AIFC files often carry their own extension. */
class FileReadAiffFactory : public IIndividualReaderFactory
{
public:
    AbstractReader* createReaderFor (const juce::String& path) const override;
};
} // namespace sndxfrm
