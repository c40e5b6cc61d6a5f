#pragma once

#include "common/reader/IIndividualReaderFactory.h"
#include "common/reader/JuceAudioReaderWrapper.h"

namespace sndxfrm
{
/** Offers every extension the framework's default format manager knows. */
class JuceAudioReaderFactory : public IIndividualReaderFactory
{
public:
    JuceAudioReaderFactory();

    AbstractReader* createReaderFor (const juce::String& path) const override;

private:
    JuceAudioReaderWrapper probe;
};
} // namespace sndxfrm
