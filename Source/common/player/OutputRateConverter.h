#pragma once

#include "common/SoxrResamplingAudioSource.h"
#include "common/player/LoopingSource.h"

namespace common::player
{
/** The last stage before the output device: brings the transport's audio from
    its source's rate to the device's with libsoxr, or passes it through when
    the two rates are the same.

    The resampler holds up to one input block of what the transport gave; when
    the transport is repositioned that audio is stale, so it is dropped at the
    next block and a restart is heard at once.

    Thread contract: setSourceSampleRate on the message thread before the
    stage is prepared (again); the rest as any audio source.
*/
class OutputRateConverter : public juce::AudioSource
{
public:
    explicit OutputRateConverter (LoopingSource& transport);
    ~OutputRateConverter() override;

    /** The rate the transport plays at; takes effect at the next prepareToPlay. */
    void setSourceSampleRate (double rate) noexcept { sourceRate = rate; }

    /** True when the last prepareToPlay found different rates. */
    bool isResampling() const noexcept { return resampling; }

    void prepareToPlay (int samplesPerBlockExpected, double deviceRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    LoopingSource& transport;
    SoxrResamplingAudioSource resampler;
    double sourceRate = 0.0;
    bool resampling = false;
    juce::uint32 lastSeekCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputRateConverter)
};
} // namespace common::player
