#pragma once

#include "common/reader/AudioReaderFactory.h"

#include <juce_events/juce_events.h>

namespace common::AudioFileToolsImpl
{
/** The application's one reader factory, with every format, made on first use. */
class SndxAudioReaderFactorySingleton : public sndxfrm::AudioReaderFactory,
                                        public juce::DeletedAtShutdown
{
public:
    SndxAudioReaderFactorySingleton();
    ~SndxAudioReaderFactorySingleton() override;

    JUCE_DECLARE_SINGLETON (SndxAudioReaderFactorySingleton, false)
};
} // namespace common::AudioFileToolsImpl
