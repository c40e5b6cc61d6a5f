/*
 * Maps channel roles to stereo gains and mixes planar channels with them. Two tables drive it: one
 * gives each framework channel role its unnormalised left and right gain, the other maps libavutil
 * channels to those roles. channelSetFromAvLayout and fromAvLayout read a native-order libavutil
 * layout channel by channel. The constructor turns a role list into one gain pair per file
 * channel, scaled so that no output sum exceeds full scale. process then applies those gains frame
 * by frame.
 */
#include "common/reader/StereoDownmix.h"

#include "common/reader/AvLibraries.h"

namespace sndxfrm
{
namespace
{
    using Role = juce::AudioChannelSet::ChannelType;

    // 1/√2, the gain of -3 dB.
    constexpr float minus3dB = 0.70710678f;

    // A role's share in the left and right outputs.
    struct RoleGain
    {
        Role role;
        float left, right;
    };

    // Unnormalised gains into left and right; roles not listed (the LFEs
    // among them) are dropped.
    constexpr RoleGain roleGains[] = {
        { juce::AudioChannelSet::left, 1.0f, 0.0f },
        { juce::AudioChannelSet::wideLeft, 1.0f, 0.0f },
        { juce::AudioChannelSet::leftCentre, 1.0f, 0.0f },
        { juce::AudioChannelSet::right, 0.0f, 1.0f },
        { juce::AudioChannelSet::wideRight, 0.0f, 1.0f },
        { juce::AudioChannelSet::rightCentre, 0.0f, 1.0f },
        { juce::AudioChannelSet::centre, minus3dB, minus3dB },
        { juce::AudioChannelSet::leftSurround, minus3dB, 0.0f },
        { juce::AudioChannelSet::leftSurroundSide, minus3dB, 0.0f },
        { juce::AudioChannelSet::leftSurroundRear, minus3dB, 0.0f },
        { juce::AudioChannelSet::topFrontLeft, minus3dB, 0.0f },
        { juce::AudioChannelSet::topRearLeft, minus3dB, 0.0f },
        { juce::AudioChannelSet::rightSurround, 0.0f, minus3dB },
        { juce::AudioChannelSet::rightSurroundSide, 0.0f, minus3dB },
        { juce::AudioChannelSet::rightSurroundRear, 0.0f, minus3dB },
        { juce::AudioChannelSet::topFrontRight, 0.0f, minus3dB },
        { juce::AudioChannelSet::topRearRight, 0.0f, minus3dB },
        { juce::AudioChannelSet::centreSurround, 0.5f, 0.5f },
        { juce::AudioChannelSet::topMiddle, 0.5f, 0.5f },
        { juce::AudioChannelSet::topFrontCentre, 0.5f, 0.5f },
        { juce::AudioChannelSet::topRearCentre, 0.5f, 0.5f },
    };

    // Roles absent from the table give (0, 0), so the LFE, unknown channels and unlisted roles
    // contribute nothing.
    std::pair<float, float> gainsOf (Role role) noexcept
    {
        for (const auto& g : roleGains)
            if (g.role == role)
                return { g.left, g.right };

        return { 0.0f, 0.0f };
    }

    // Links one libavutil channel to the framework role with the same placement.
    struct AvRole
    {
        AVChannel channel;
        Role role;
    };

    constexpr AvRole avRoles[] = {
        { AV_CHAN_FRONT_LEFT, juce::AudioChannelSet::left },
        { AV_CHAN_FRONT_RIGHT, juce::AudioChannelSet::right },
        { AV_CHAN_FRONT_CENTER, juce::AudioChannelSet::centre },
        { AV_CHAN_LOW_FREQUENCY, juce::AudioChannelSet::LFE },
        { AV_CHAN_LOW_FREQUENCY_2, juce::AudioChannelSet::LFE2 },
        { AV_CHAN_BACK_LEFT, juce::AudioChannelSet::leftSurroundRear },
        { AV_CHAN_BACK_RIGHT, juce::AudioChannelSet::rightSurroundRear },
        { AV_CHAN_SIDE_LEFT, juce::AudioChannelSet::leftSurroundSide },
        { AV_CHAN_SIDE_RIGHT, juce::AudioChannelSet::rightSurroundSide },
        { AV_CHAN_FRONT_LEFT_OF_CENTER, juce::AudioChannelSet::leftCentre },
        { AV_CHAN_FRONT_RIGHT_OF_CENTER, juce::AudioChannelSet::rightCentre },
        { AV_CHAN_BACK_CENTER, juce::AudioChannelSet::centreSurround },
        { AV_CHAN_WIDE_LEFT, juce::AudioChannelSet::wideLeft },
        { AV_CHAN_WIDE_RIGHT, juce::AudioChannelSet::wideRight },
        { AV_CHAN_TOP_CENTER, juce::AudioChannelSet::topMiddle },
        { AV_CHAN_TOP_FRONT_LEFT, juce::AudioChannelSet::topFrontLeft },
        { AV_CHAN_TOP_FRONT_CENTER, juce::AudioChannelSet::topFrontCentre },
        { AV_CHAN_TOP_FRONT_RIGHT, juce::AudioChannelSet::topFrontRight },
        { AV_CHAN_TOP_BACK_LEFT, juce::AudioChannelSet::topRearLeft },
        { AV_CHAN_TOP_BACK_CENTER, juce::AudioChannelSet::topRearCentre },
        { AV_CHAN_TOP_BACK_RIGHT, juce::AudioChannelSet::topRearRight },
    };

    // A channel without an entry in avRoles maps to unknown.
    Role roleOfAvChannel (AVChannel channel) noexcept
    {
        for (const auto& r : avRoles)
            if (r.channel == channel)
                return r.role;

        return juce::AudioChannelSet::unknown;
    }
} // namespace

juce::AudioChannelSet StereoDownmix::channelSetFromAvLayout (const AVChannelLayout& layout)
{
    // A negative channel count is treated as zero.
    const auto n = juce::jmax (0, layout.nb_channels);

    const auto* av = AvLibraries::codecs();

    // Without native order (or above 64 channels, more than a native mask holds, or without the
    // libraries), no roles can be read. Zero to two channels then get the canonical set, and more
    // get a discrete set.
    if (layout.order != AV_CHANNEL_ORDER_NATIVE || n > 64 || av == nullptr)
        return n <= 2 ? juce::AudioChannelSet::canonicalChannelSet (n) : juce::AudioChannelSet::discreteChannels (n);

    juce::AudioChannelSet set;

    for (int i = 0; i < n; ++i)
    {
        // The libavutil channel at file index i is looked up; channels are read in the file's
        // order.
        const auto role = roleOfAvChannel (av->av_channel_layout_channel_from_index (&layout, (unsigned) i));

        // A role the framework cannot name, or one twice, makes the set
        // discrete: its channels would otherwise be miscounted.
        if (role == juce::AudioChannelSet::unknown || set.getChannelTypes().contains (role))
            return juce::AudioChannelSet::discreteChannels (n);

        set.addChannel (role);
    }

    return set;
}

StereoDownmix StereoDownmix::fromAvLayout (const AVChannelLayout& layout)
{
    const auto* av = AvLibraries::codecs();

    // Anything but a native layout of 3 to 64 channels, or a call without the libraries, returns
    // an inactive downmix.
    if (layout.order != AV_CHANNEL_ORDER_NATIVE || layout.nb_channels <= 2 || layout.nb_channels > 64 || av == nullptr)
        return {};

    juce::Array<Role> roles;

    // Unmapped channels still take a slot, as unknown, so the gain indices keep matching the
    // file's channel indices.
    for (int i = 0; i < layout.nb_channels; ++i)
        roles.add (roleOfAvChannel (av->av_channel_layout_channel_from_index (&layout, (unsigned) i)));

    return StereoDownmix (roles);
}

StereoDownmix::StereoDownmix (const juce::Array<Role>& roles)
{
    // Only a surround layout is folded: both fronts must be declared.
    if (roles.size() <= 2 || ! roles.contains (juce::AudioChannelSet::left) || ! roles.contains (juce::AudioChannelSet::right))
        return;

    float sumLeft = 0.0f, sumRight = 0.0f;

    for (const auto role : roles)
    {
        // One gain pair per input channel, in the file's order, summed per side for the scaling
        // below.
        const auto [l, r] = gainsOf (role);
        gains.push_back ({ l, r });
        sumLeft += l;
        sumRight += r;
    }

    // Every channel at full scale with the same sign sums to exactly full scale.
    const auto scale = 1.0f / juce::jmax (1.0f, sumLeft, sumRight);

    // For 5.1 (L, R, C, LFE, Ls, Rs), the left sum is 1 + 0.707 + 0.707 = 2.414, so the scale is
    // 0.414. L then gets 0.414 and C gets 0.293 on each side. Sums below 1 are not raised.
    for (auto& g : gains)
    {
        g.left *= scale;
        g.right *= scale;
    }
}

void StereoDownmix::process (const float* const* input, float* left, float* right, int numFrames) const noexcept
{
    // The input must hold at least getNumInputChannels() planes of numFrames samples each; the
    // wrapper checks that count before calling.
    for (int i = 0; i < numFrames; ++i)
    {
        float l = 0.0f, r = 0.0f;

        // Each output sample is the gain-weighted sum over all input channels at the same frame.
        for (size_t ch = 0; ch < gains.size(); ++ch)
        {
            const auto v = input[ch][i];
            l += gains[ch].left * v;
            r += gains[ch].right * v;
        }

        left[i] = l;
        right[i] = r;
    }
}
} // namespace sndxfrm
