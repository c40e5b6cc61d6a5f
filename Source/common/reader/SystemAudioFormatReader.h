#pragma once

#include "common/reader/StereoDownmix.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace sndxfrm
{
/** Reads one audio stream of a file through libavformat and libavcodec,
    delivering float samples of all its channels.

    Untrusted files are read within limits: only audio demuxers run, nothing
    outside the given stream is ever opened, every call has a time limit,
    declared rates and channel counts must be plausible, the length is never
    more than the file can hold (packets are counted when the header's claim
    is out of reach), and a packet that cannot be decoded gives silence for
    its duration. Random access seeks to a point a little before the target
    and decodes forward, so it delivers the samples sequential reading does.

    Used by one thread at a time.
*/
class SystemAudioFormatReader : public juce::AudioFormatReader
{
public:
    /** Takes the stream over; check isOpen() afterwards. */
    explicit SystemAudioFormatReader (juce::InputStream* stream);
    ~SystemAudioFormatReader() override;

    bool isOpen() const noexcept;

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile, int numSamples) override;

    /** The declared layout, or a discrete set when the file declares none. */
    juce::AudioChannelSet getChannelLayout() override;

    /** The stereo fold of the declared layout (inactive without one). */
    const StereoDownmix& getDownmix() const noexcept { return downmix; }

    /** The decoder's own name, for descriptions. */
    juce::String getCodecName() const;

    // Limits on what a file may declare.
    static constexpr int maxChannels = 32;
    static constexpr int minSampleRate = 1000;
    static constexpr int maxSampleRate = 768000;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    StereoDownmix downmix;
    juce::AudioChannelSet layout;

    JUCE_DECLARE_NON_COPYABLE (SystemAudioFormatReader)
};
} // namespace sndxfrm
