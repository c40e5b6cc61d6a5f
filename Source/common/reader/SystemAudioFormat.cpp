/*
 * Declares an audio format that reads, and never writes, files with a fixed list of extensions
 * through SystemAudioFormatReader. Its createReaderFor returns a reader only when that reader has
 * opened the stream, and it handles the stream as the caller's deleteStreamIfOpeningFails flag
 * asks.
 */
#include "common/reader/SystemAudioFormat.h"

#include "common/reader/SystemAudioFormatReader.h"

namespace sndxfrm
{
// Shared with SystemAudioFormatReader, which passes it to the framework as its format name.
const char* const SystemAudioFormat::formatName = "System audio file";

// Extensions carry their leading dot, as the manager's matching in the wrapper expects.
SystemAudioFormat::SystemAudioFormat()
    : juce::AudioFormat (formatName,
                         juce::StringArray{ ".wav", ".bwf", ".w64", ".aif", ".aiff", ".aifc", ".caf", ".m4a", ".m4b", ".mp4", ".3gp", ".aac", ".adts", ".mp3", ".mp2", ".flac", ".fla", ".ogg", ".oga", ".opus", ".au", ".snd", ".wv", ".ac3", ".mka" })
{
}

SystemAudioFormat::~SystemAudioFormat() = default;

juce::AudioFormatReader* SystemAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    // A null stream yields null, with nothing to delete.
    if (sourceStream == nullptr)
        return nullptr;

    // The reader takes the stream as its input and tries to open it right here in its constructor.
    auto reader = std::make_unique<SystemAudioFormatReader> (sourceStream);

    if (reader->isOpen())
        return reader.release();

    // The framework reader deletes its input when destroyed; clearing input first leaves the
    // stream to the caller.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr; // the caller keeps its stream

    return nullptr;
}
} // namespace sndxfrm
