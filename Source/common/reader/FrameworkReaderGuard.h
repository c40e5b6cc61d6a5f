#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace sndxfrm
{
/** Decides which files the framework's own readers may be given. Those
    readers trust their headers: an AIFF with a sample size of 0 divides by
    zero, one with thousands of channels loops for ever, a WAV channel mask
    with the top bit set shifts out of range. So the header is checked here
    first (channels, bits, block size, rate, mask), and files that do not
    pass, or that have more than two channels, go to the system reader.
*/
class FrameworkReaderGuard
{
public:
    /** True when the framework's reader of that format may open the stream.
        The stream is left at its start. Formats other than WAV and AIFF are
        decoded by system libraries and always pass. */
    static bool mayOpen (const juce::AudioFormat& format, juce::InputStream& stream);

    /** The most frames the file can hold for the reader's format (PCM from
        its bytes; compressed with a generous ratio). */
    static juce::int64 maxPlausibleLength (const juce::AudioFormat& format, const juce::AudioFormatReader& reader, juce::int64 fileBytes);

private:
    static bool checkWav (juce::InputStream& stream);
    static bool checkAiff (juce::InputStream& stream);

    FrameworkReaderGuard() = delete;
};
} // namespace sndxfrm
