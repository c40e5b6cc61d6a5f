/*
 * Sits between the looping transport and the device. prepareToPlay decides once whether the rates
 * differ. Each block then goes either straight through the transport or through the libsoxr
 * resampler, whose buffered input is dropped whenever the transport's seek count has moved.
 */
#include "common/player/OutputRateConverter.h"

namespace common::player
{
OutputRateConverter::OutputRateConverter (LoopingSource& t)
    : transport (t)
    , resampler (&t, false, LoopingSource::numHeadChannels)
{
}

OutputRateConverter::~OutputRateConverter() = default;

void OutputRateConverter::prepareToPlay (int samplesPerBlockExpected, double deviceRate)
{
    // A source rate of 0, as before any rate is set, or two equal rates mean the audio passes
    // through unchanged.
    resampling = sourceRate > 0.0 && deviceRate > 0.0 && ! juce::approximatelyEqual (sourceRate, deviceRate);
    // Taken at prepare time, so only seeks made after preparing flush the resampler.
    lastSeekCount = transport.getSeekCount();

    if (resampling)
    {
        // The transport is then prepared at its own rate, in the resampler's
        // fixed input blocks.
        resampler.setSourceSampleRate (sourceRate);
        resampler.prepareToPlay (samplesPerBlockExpected, deviceRate);
    }
    else
    {
        transport.prepareToPlay (samplesPerBlockExpected, deviceRate);
    }
}

void OutputRateConverter::releaseResources()
{
    if (resampling)
        resampler.releaseResources();
    else
        transport.releaseResources();
}

void OutputRateConverter::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (! resampling)
    {
        transport.getNextAudioBlock (info);
        return;
    }

    const auto seeks = transport.getSeekCount();

    if (seeks != lastSeekCount)
    {
        lastSeekCount = seeks;
        resampler.flushBuffers();
    }

    resampler.getNextAudioBlock (info);
}
} // namespace common::player
