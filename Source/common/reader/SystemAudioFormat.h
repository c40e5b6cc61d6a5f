#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace sndxfrm
{
/** The operating system's audio file reader on this platform: whatever
    libavformat and libavcodec open (ALAC at any rate, AIFC float and the
    telephone laws, AAC/MP4 of any channel count, MP3, FLAC, Ogg Vorbis, Opus,
    the WAV variants, ...). Read only; registered after the framework's own
    formats, so it is the last candidate for an extension.
*/
class SystemAudioFormat : public juce::AudioFormat
{
public:
    SystemAudioFormat();
    ~SystemAudioFormat() override;

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    /** Null (and the stream deleted when asked) for anything that is not
        audio the libraries can decode within safe limits. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    /** Never writes. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override { return nullptr; }

    static const char* const formatName;
};
} // namespace sndxfrm
