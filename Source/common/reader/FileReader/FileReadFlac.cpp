/*
 * Decodes FLAC through libFLAC's stream decoder, which pulls bytes from the reader's inputStream
 * through the static callbacks, each given this object as client data. analyze creates the decoder
 * and lets metadataCallback fill in the format, scale, claimed length and sample block. It then
 * cuts the length down to what the file's frames can really hold, and only then keeps the decoder
 * in decoder. fileRead seeks only when a request does not continue the previous one, then decodes
 * one frame at a time. writeCallback copies each frame into block, and fileRead turns those
 * integers into floats; readIndex, validCount and lastReadEnd are the state the two share.
 */
#include "common/reader/FileReader/FileReadFlac.h"

namespace sndxfrm
{
FileReadFlac::FileReadFlac() = default;

FileReadFlac::~FileReadFlac()
{
    // The decoder is the only libFLAC object held; block frees itself.
    deleteDecoder();
}

void FileReadFlac::deleteDecoder() noexcept
{
    // Nulling the pointer lets analyze and the destructor both call this without deleting the
    // decoder twice.
    if (decoder != nullptr)
    {
        FLAC__stream_decoder_delete (decoder);
        decoder = nullptr;
    }
}

bool FileReadFlac::analyze()
{
    // Reanalysis starts from scratch: the old decoder goes, and a lastReadEnd of -1 makes the
    // first fileRead seek.
    deleteDecoder();
    lastReadEnd = -1;
    readIndex = 0;
    validCount = 0;

    if (inputStream == nullptr)
        return false;

    auto* dec = FLAC__stream_decoder_new();

    if (dec == nullptr)
        return false;

    // The decoder member stays null until every check below passes, which is what lets
    // metadataCallback set length and allocate block during this analysis.
    const auto status = FLAC__stream_decoder_init_stream (dec, readCallback, seekCallback, tellCallback, lengthCallback, eofCallback, writeCallback, metadataCallback, errorCallback, this);

    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK)
    {
        FLAC__stream_decoder_delete (dec);
        return false;
    }

    FLAC__stream_decoder_set_md5_checking (dec, true);
    // This pass runs metadataCallback on STREAMINFO, filling sampleRate, channelNum, bitSize,
    // scale, length and block.
    const auto metadataOk = FLAC__stream_decoder_process_until_end_of_metadata (dec) != 0;

    // The header's frame count is a claim: the frames after the metadata
    // cannot hold more than a few thousand samples a byte (a constant
    // subframe of a 65535-sample block still takes over ten bytes).
    FLAC__uint64 audioStart = 0;

    if (metadataOk && FLAC__stream_decoder_get_decode_position (dec, &audioStart))
    {
        // Example: a 1,000,000-byte file whose metadata ends at byte 8,000 can claim at most
        // 992,000 × 8192 frames; the cap only bites when the header claims far more than the bytes
        // could carry.
        constexpr juce::int64 maxFramesPerByte = 8192;
        const auto audioBytes = juce::jmax ((juce::int64) 0, inputStream->getTotalLength() - (juce::int64) audioStart);
        length = (int32_t) juce::jmin ((juce::int64) length, audioBytes * maxFramesPerByte);
    }

    // Acceptance needs a nonzero total in STREAMINFO, a rate in 1..48000, one or two channels and
    // the block metadataCallback allocated; any other file is rejected and the decoder deleted.
    if (metadataOk && FLAC__stream_decoder_get_total_samples (dec) != 0 && length > 0 && sampleRate <= 48000 && sampleRate > 0
        && (channelNum == 1 || channelNum == 2) && block != nullptr)
    {
        // Even within that bound the count may be a lie, or the file cut
        // short: the audio ends with its last frame.
        if (const auto end = findEndOfFrames (dec, (juce::int64) audioStart, length); end < length)
            length = (int32_t) juce::jmax ((juce::int64) 0, end);

        // The checks above decoded frames; the first read seeks to its own start.
        readIndex = 0;
        validCount = 0;

        // Setting decoder only on success keeps fileRead returning silence for a file that failed
        // analysis.
        if (length > 0)
        {
            decoder = dec;
            return true;
        }
    }

    FLAC__stream_decoder_delete (dec);
    return false;
}

// Returns the sample just after the last frame that decodes, -1 when none does, or claimed when
// the stream cannot be repositioned.
juce::int64 FileReadFlac::findEndOfFrames (FLAC__StreamDecoder* dec, juce::int64 audioStart, juce::int64 claimed)
{
    // Decode the last frames of the file: the end of the last one that
    // decodes is where the audio really ends. The decoder finds the next
    // frame itself from wherever the stream stands once flushed, and rejects
    // false frames by their checksums. A tail of garbage widens the window.
    // A stream that cannot be checked keeps its claim.
    const auto fileSize = inputStream->getTotalLength();

    // The window grows fourfold each round: in a 1,000,000-byte file with audio from byte 8,000 it
    // starts at 934,464, then 737,856, then 8,000, where the loop ends whatever it finds.
    for (juce::int64 tail = 65536;; tail *= 4)
    {
        const auto from = juce::jmax (audioStart, fileSize - tail);

        // The stream is moved under the decoder directly; the flush makes the decoder drop its
        // buffered bytes and state so it resynchronises at the new position.
        if (! inputStream->setPosition (from) || ! FLAC__stream_decoder_flush (dec))
            return claimed;

        // writeCallback overwrites this for each decoded frame, so after the loop it holds the end
        // of the last one.
        lastFrameEnd = -1;

        // Decoding stops at the end of the stream or at the first call libFLAC reports as failed.
        while (FLAC__stream_decoder_get_state (dec) != FLAC__STREAM_DECODER_END_OF_STREAM)
            if (! FLAC__stream_decoder_process_single (dec))
                break;

        if (lastFrameEnd >= 0 || from <= audioStart)
            return lastFrameEnd;
    }
}

// Fills count stereo frames from position; frames at or past length, and any sample no frame
// supplied, come out as zeros.
void FileReadFlac::fileRead (int position, Float2* out, int count)
{
    if (out == nullptr || count <= 0)
        return;

    if (inputStream == nullptr || decoder == nullptr || position < 0)
    {
        std::fill (out, out + count, Float2{});
        return;
    }

    // Consecutive calls go on from the current block; any other start, including the first after
    // analyze, drops it and seeks. A start at or past length skips the seek and the loop below
    // yields zeros.
    if (position != lastReadEnd)
    {
        lastReadEnd = position;
        readIndex = 0;
        validCount = 0;

        // During a successful seek libFLAC hands the frame containing position to writeCallback,
        // trimmed to start there, so block already holds the first samples needed.
        if (position < length && ! FLAC__stream_decoder_seek_absolute (decoder, (FLAC__uint64) position))
        {
            // A failed seek leaves the decoder unusable until flushed.
            FLAC__stream_decoder_flush (decoder);
            std::fill (out, out + count, Float2{});
            // -1 makes the next call seek again rather than read on from a decoder in an unknown
            // place.
            lastReadEnd = -1;
            return;
        }
    }

    const int channels = channelNum;

    for (int i = 0; i < count; ++i)
    {
        if ((juce::int64) position + i >= length)
        {
            out[i] = {};
            continue;
        }

        if (readIndex >= validCount)
        {
            // Forget the old block first: at the end of the stream nothing new
            // arrives and the old values must not be delivered twice.
            readIndex = 0;
            validCount = 0;
            // The result is not checked: a frame that fails leaves validCount at 0 and the test
            // below emits silence for this sample.
            FLAC__stream_decoder_process_single (decoder);
        }

        // In stereo readIndex must leave room for both samples; in mono channels - 1 is 0 and both
        // sides read the same value.
        if (readIndex + channels - 1 >= validCount)
        {
            out[i] = {};
        }
        else
        {
            // Example: a 16-bit sample of 16384 times the scale of 1/32768 gives 0.5.
            out[i].left = (float) block[(size_t) readIndex] * scale[0];
            out[i].right = (float) block[(size_t) (readIndex + channels - 1)] * scale[1];
            readIndex += channels;
        }
    }

    // Clamped because position + count can pass the int32 range; a next call starting at this
    // value continues without a seek.
    lastReadEnd = (int32_t) juce::jmin ((juce::int64) std::numeric_limits<int32_t>::max(), (juce::int64) position + count);
}

// Reads straight from inputStream; a missing stream or a zero-byte request aborts decoding.
FLAC__StreamDecoderReadStatus FileReadFlac::readCallback (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* clientData)
{
    auto* self = static_cast<FileReadFlac*> (clientData);

    if (self->inputStream == nullptr || *bytes == 0)
    {
        *bytes = 0;
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    }

    // InputStream::read takes an int, so a larger request is cut to INT_MAX bytes.
    const auto wanted = (int) juce::jmin (*bytes, (size_t) std::numeric_limits<int>::max());
    const auto got = self->inputStream->read (buffer, wanted);
    *bytes = (size_t) juce::jmax (0, got);

    // Nothing more to read: saying so lets the decoder stop instead of asking again.
    return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderSeekStatus FileReadFlac::seekCallback (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* clientData)
{
    auto* self = static_cast<FileReadFlac*> (clientData);

    // Offsets beyond the int64 range cannot be passed to setPosition and are reported as errors.
    if (self->inputStream == nullptr || offset > (FLAC__uint64) std::numeric_limits<juce::int64>::max())
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;

    self->inputStream->setPosition ((juce::int64) offset);
    return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
}

FLAC__StreamDecoderTellStatus FileReadFlac::tellCallback (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* clientData)
{
    auto* self = static_cast<FileReadFlac*> (clientData);

    if (self->inputStream == nullptr)
        return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;

    *offset = (FLAC__uint64) juce::jmax ((juce::int64) 0, self->inputStream->getPosition());
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus FileReadFlac::lengthCallback (const FLAC__StreamDecoder*, FLAC__uint64* length, void* clientData)
{
    auto* self = static_cast<FileReadFlac*> (clientData);

    // A negative total is reported as 0.
    if (self->inputStream == nullptr)
        return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;

    *length = (FLAC__uint64) juce::jmax ((juce::int64) 0, self->inputStream->getTotalLength());
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool FileReadFlac::eofCallback (const FLAC__StreamDecoder*, void* clientData)
{
    auto* self = static_cast<FileReadFlac*> (clientData);
    // A missing stream counts as the end, so the decoder stops instead of reading.
    return self->inputStream == nullptr || self->inputStream->isExhausted();
}

// Copies a decoded frame into block, interleaved by channelNum, and notes where the frame ends; it
// always lets decoding continue.
FLAC__StreamDecoderWriteStatus FileReadFlac::writeCallback (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const buffer[], void* clientData)
{
    auto* self = static_cast<FileReadFlac*> (clientData);
    const int width = self->channelNum;
    const auto blockSize = (int) frame->header.blocksize;
    const auto frameChannels = (int) frame->header.channels;

    // A frame or stream with no channels or samples leaves nothing to read; validCount 0 makes
    // fileRead emit silence.
    if (width <= 0 || frameChannels <= 0 || blockSize <= 0)
    {
        self->validCount = 0;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    const auto needed = blockSize * width;

    // block only grows: a 4096-sample stereo frame needs 8192 slots, and a later smaller frame
    // reuses them.
    if (needed > self->capacity || self->block == nullptr)
    {
        self->block.reset (new int32_t[(size_t) needed]);
        self->capacity = needed;
    }

    // Only the first and last channel of the frame are kept, in the first and last slot of each
    // interleaved frame; in mono both writes land in the same slot.
    const auto* first = buffer[0];
    const auto* last = buffer[frameChannels - 1];
    auto* dest = self->block.get();

    for (int i = 0; i < blockSize; ++i)
    {
        dest[i * width] = first[i];
        dest[i * width + width - 1] = last[i];
    }

    self->validCount = needed;

    // Example: a frame starting at sample 44,100 with 4096 samples ends at 48,196; frames numbered
    // by frame index leave lastFrameEnd as it was.
    if (frame->header.number_type == FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER)
        self->lastFrameEnd = (juce::int64) frame->header.number.sample_number + blockSize;

    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FileReadFlac::metadataCallback (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* clientData)
{
    if (metadata == nullptr || metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;

    auto* self = static_cast<FileReadFlac*> (clientData);
    const auto& info = metadata->data.stream_info;

    self->sampleRate = (int32_t) info.sample_rate;
    self->channelNum = (uint16_t) info.channels;
    self->bitSize = (uint16_t) info.bits_per_sample;
    // Uncompressed rate, clamped to int32: 44100 Hz, 2 channels and 16 bits give 1,411,200.
    self->bitRate = (int32_t) juce::jmin ((juce::int64) std::numeric_limits<int32_t>::max(),
                                          (juce::int64) info.sample_rate * info.channels * info.bits_per_sample);

    // Full scale is 2^(bits-1): 16 bits give 32768 and a scale of 1/32768, mapping samples into
    // -1..1; 0 bits count as 1.
    const auto fullScale = (float) std::pow (2.0, (double) juce::jmax (1u, info.bits_per_sample) - 1.0);
    self->scale[0] = self->scale[1] = 1.0f / fullScale;

    // Only during analyze, before decoder is set: length starts as the header's total capped to
    // int32, and block is sized for the header's largest block.
    if (self->decoder == nullptr)
    {
        self->length = (int32_t) juce::jmin ((FLAC__uint64) std::numeric_limits<int32_t>::max(), info.total_samples);
        self->capacity = (int32_t) (info.channels * juce::jmax (1u, info.max_blocksize));
        self->block.reset (new int32_t[(size_t) self->capacity]);
    }
}

// Errors are not recorded; a frame the decoder rejects never reaches writeCallback, so fileRead
// delivers zeros for it.
void FileReadFlac::errorCallback (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*)
{
}
} // namespace sndxfrm
