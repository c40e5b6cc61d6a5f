/*
 * Provides the one shared reader factory, filled with the default formats when first created and
 * deleted at shutdown.
 */
#include "common/SndxAudioReaderFactorySingleton.h"

namespace common::AudioFileToolsImpl
{
JUCE_IMPLEMENT_SINGLETON (SndxAudioReaderFactorySingleton)

SndxAudioReaderFactorySingleton::SndxAudioReaderFactorySingleton()
{
    addDefaultFactories();
}

SndxAudioReaderFactorySingleton::~SndxAudioReaderFactorySingleton()
{
    clearSingletonInstance();
}
} // namespace common::AudioFileToolsImpl
