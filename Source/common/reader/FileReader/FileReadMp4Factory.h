#pragma once

#include "common/reader/IIndividualReaderFactory.h"

namespace sndxfrm
{
/** Makes a FileReadMp4 for ".m4a", ".mp4" files (any case). */
class FileReadMp4Factory : public IIndividualReaderFactory
{
public:
    AbstractReader* createReaderFor (const juce::String& path) const override;
};
} // namespace sndxfrm
