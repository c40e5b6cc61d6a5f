#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace common
{
/** Resamples another audio source with libsoxr at very high quality: linear
    phase, passband flat to 91% of the lower Nyquist frequency, everything
    beyond it at least 170 dB down (below the 24-bit floor).

    The first output frame lines up with the first input frame (libsoxr drops
    its own filter delay), and since the input is asked for more audio as
    long as output is wanted, the filter's tail is flushed by the input's
    silence past its end. The input is always read in blocks of the same size,
    so the output does not depend on the block sizes the caller asks for.

    Used by one thread at a time, like any audio source.
*/
class SoxrResamplingAudioSource : public juce::AudioSource
{
public:
    /** The input is owned when deleteInputWhenDeleted is true. */
    SoxrResamplingAudioSource (juce::AudioSource* input, bool deleteInputWhenDeleted, int numChannels = 2);
    ~SoxrResamplingAudioSource() override;

    /** The rate of the input; the output rate is the one given to
        prepareToPlay. Takes effect at the next prepareToPlay. */
    void setSourceSampleRate (double newSourceRate) noexcept { sourceRate = newSourceRate; }
    double getSourceSampleRate() const noexcept { return sourceRate; }

    /** Prepares the input for blocks of the resampler's fixed input size and
        starts a fresh stream. */
    void prepareToPlay (int samplesPerBlockExpected, double outputSampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Forgets the buffered input and the filter state, so the next block
        starts a new stream (after the input was repositioned). */
    void flushBuffers();

    /** Frames of input read per pull from the input. */
    static constexpr int inputBlockFrames = 4096;

private:
    struct Resampler;

    juce::OptionalScopedPointer<juce::AudioSource> input;
    const int numChannels;
    double sourceRate = 44100.0, outputRate = 0.0;
    std::unique_ptr<Resampler> resampler;
    juce::AudioBuffer<float> inputBuffer, scratch;
    std::vector<const float*> inputPointers;
    std::vector<float*> outputPointers;
    int inputOffset = 0, inputAvailable = 0;

    JUCE_DECLARE_NON_COPYABLE (SoxrResamplingAudioSource)
};
} // namespace common
