#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

struct AVChannelLayout;

namespace sndxfrm
{
/** Folds a source with a declared surround layout (quad, 5.1, 7.1, ...) into
    stereo with the usual coefficients: front left and right at full level,
    centre and surrounds at -3 dB into their side, the LFE dropped. The gains
    are scaled so that full scale on every channel cannot clip.

    Sources without a declared layout, and mono or stereo ones, are left to
    the readers' first-and-last-channel rule: isActive() is then false.
*/
class StereoDownmix
{
public:
    StereoDownmix() = default;

    /** From the role of each channel, in the order of the file's channels. */
    explicit StereoDownmix (const juce::Array<juce::AudioChannelSet::ChannelType>& roles);

    /** From a libavutil layout; only one in the native order declares roles. */
    static StereoDownmix fromAvLayout (const AVChannelLayout& layout);

    /** The framework's set for a libavutil layout (the framework orders a
        set by role, not by the file's channels): only one in the native order
        declares roles, any other gives a discrete set. */
    static juce::AudioChannelSet channelSetFromAvLayout (const AVChannelLayout& layout);

    bool isActive() const noexcept { return ! gains.empty(); }
    int getNumInputChannels() const noexcept { return (int) gains.size(); }

    float getLeftGain (int channel) const noexcept { return gains[(size_t) channel].left; }
    float getRightGain (int channel) const noexcept { return gains[(size_t) channel].right; }

    /** Mixes frames of planar input channels into left and right. */
    void process (const float* const* input, float* left, float* right, int numFrames) const noexcept;

private:
    struct Gain
    {
        float left = 0.0f, right = 0.0f;
    };

    std::vector<Gain> gains;
};
} // namespace sndxfrm
