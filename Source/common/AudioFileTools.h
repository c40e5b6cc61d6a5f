#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace sndxfrm
{
class AbstractReader;
}

namespace common
{
class PositionableAudioSource;

/** The narrow front of the audio subsystem: open and describe audio files,
    convert them to the two-channel slot WAV, copy a range of a WAV for the
    device, and make a seekable source for the preview player. Callers hold an
    opened file only as an opaque handle and never see a reader type.
*/
class AudioFileTools
{
public:
    /** Owns one opened reader; destroying it closes and deletes the reader. */
    class OpaqueReader
    {
    public:
        explicit OpaqueReader (std::unique_ptr<sndxfrm::AbstractReader> reader);
        ~OpaqueReader();

        /** The reader inside, for the audio subsystem's own use. */
        sndxfrm::AbstractReader* get() const noexcept { return reader.get(); }

    private:
        std::unique_ptr<sndxfrm::AbstractReader> reader;

        JUCE_DECLARE_NON_COPYABLE (OpaqueReader)
    };

    /** Describes an opened source. */
    struct SourceProfile
    {
        double sampleRate = 0.0;
        int channels = 0;
        int bitsPerSample = 0;
        int bitRate = 0;         // bits per second; 0 for a variable-bit-rate source
        juce::int64 length = 0;  // sample frames
        juce::String readerType; // informational: the class that opened the file
    };

    /** Describes a written WAV. */
    struct OutputProfile
    {
        double sampleRate = 0.0;
        int channels = 0;
        int bitsPerSample = 0;
        juce::int64 length = 0; // sample frames
    };

    /** The file names the program offers to read: file drops and the sample
        browsers match them with a juce::WildcardFileFilter. */
    static constexpr const char* audioFilePattern = "*.mp3;*.mp4;*.m4a;*.wav;*.aif;*.aiff;*.aifc;*.aac;*.flac;*.fla;*.ogg;*.oga;*.opus";

    /** True when some reader would try the file by its name's extension. */
    static bool hasKnownAudioExtension (const juce::File& file);

    /** Opens the file with the first reader that accepts it and, when asked,
        describes it. Empty when no reader accepts the file. */
    static std::unique_ptr<OpaqueReader> tryToOpenFile (const juce::File& file, SourceProfile* profile);

    /** Writes the reader's audio from its first frame as a two-channel WAV at
        the target rate and bit depth, resampling when the rates differ.
        Failures: "invalid parameters", "invalid samplerate", "length is zero",
        "creating writer", "write error". */
    static juce::Result convertTo2chWav (OpaqueReader* reader, const juce::File& destination, double targetSampleRate, int bitsPerSample, OutputProfile* profile);

    /** Copies the frames of the range (end exclusive) of a PCM or float WAV
        into a new WAV with the source's "fmt " chunk and nothing else. The
        destination is deleted on any failure. Failures: "parameter", "read",
        "format", "unsupported", "write". */
    static juce::Result createTrimmedWav (const juce::File& source, const juce::Range<long long>& range, const juce::File& destination);

    /** A new seekable source over the file, owned by the caller, or null when
        no reader accepts the file. */
    static PositionableAudioSource* createPositionableAudioSource (const juce::File& file);

private:
    AudioFileTools() = delete;
};
} // namespace common
