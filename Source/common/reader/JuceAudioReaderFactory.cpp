/*
 * Creates a JuceAudioReaderWrapper for a path only when the probe wrapper's format manager has a
 * format claiming the path's extension; otherwise it returns null.
 */
#include "common/reader/JuceAudioReaderFactory.h"

namespace sndxfrm
{
JuceAudioReaderFactory::JuceAudioReaderFactory() = default;

AbstractReader* JuceAudioReaderFactory::createReaderFor (const juce::String& path) const
{
    // The probe never opens a file and only answers supports(). Each accepted path gets a new
    // wrapper, returned as a raw pointer that nothing here deletes.
    return probe.supports (path) ? new JuceAudioReaderWrapper() : nullptr;
}
} // namespace sndxfrm
