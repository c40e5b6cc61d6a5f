/*
 * Declares the FLAC reader: libFLAC callbacks as static members that reach the object through
 * client data, and the decoding state that fileRead and writeCallback share.
 */
#pragma once

#include "common/reader/FileReader/FileReader.h"

#include <FLAC/stream_decoder.h>

namespace sndxfrm
{
/** FLAC up to 48000 Hz, one or two channels, with a known total length,
    decoded by libFLAC's stream decoder on the reader's own stream. */
class FileReadFlac : public FileReader
{
public:
    FileReadFlac();
    ~FileReadFlac() override;

    using FileReader::fileOpen;

    bool analyze() override;
    void fileRead (int position, Float2* out, int count) override;

private:
    static FLAC__StreamDecoderReadStatus readCallback (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* clientData);
    static FLAC__StreamDecoderSeekStatus seekCallback (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* clientData);
    static FLAC__StreamDecoderTellStatus tellCallback (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* clientData);
    static FLAC__StreamDecoderLengthStatus lengthCallback (const FLAC__StreamDecoder*, FLAC__uint64* length, void* clientData);
    static FLAC__bool eofCallback (const FLAC__StreamDecoder*, void* clientData);
    static FLAC__StreamDecoderWriteStatus writeCallback (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const buffer[], void* clientData);
    static void metadataCallback (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* clientData);
    static void errorCallback (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*);

    void deleteDecoder() noexcept;
    juce::int64 findEndOfFrames (FLAC__StreamDecoder*, juce::int64 audioStart, juce::int64 claimed);

    // Set only after analyze accepts the file; while null, fileRead outputs silence.
    FLAC__StreamDecoder* decoder = nullptr;
    // Position where the previous fileRead ended; a request starting elsewhere seeks, and -1
    // forces that.
    int32_t lastReadEnd = -1;
    // Next unread index into block, counting interleaved values; validCount is how many the last
    // frame filled.
    int32_t readIndex = 0;
    int32_t validCount = 0;
    // Slots allocated in block; it never shrinks.
    int32_t capacity = 0;
    // End sample of the last frame with a sample number that writeCallback saw, -1 before any;
    // findEndOfFrames relies on it.
    juce::int64 lastFrameEnd = -1;
    std::unique_ptr<int32_t[]> block;

    JUCE_DECLARE_NON_COPYABLE (FileReadFlac)
};
} // namespace sndxfrm
