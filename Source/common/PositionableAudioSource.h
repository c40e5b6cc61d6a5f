#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace common
{
/** A seekable audio source that also tells the sample rate of its frames. */
class PositionableAudioSource : public juce::PositionableAudioSource
{
public:
    virtual double getSampleRate() const = 0;
};
} // namespace common
