/*
 * Reads audio from a juce::InputStream with libavformat and libavcodec. Impl owns every library
 * context: it feeds the demuxer through a custom AVIO context on the stream, decodes one audio
 * stream, and keeps decoded frames as float in a planar FIFO. It also tracks which file frame the
 * FIFO's head holds. Opening decodes the first frame, which anchors all timestamps, then settles
 * the length. Each read decodes forward from the head, seeking or reopening when the position is
 * behind the FIFO or far ahead of it. The reader's constructor copies the opened stream's rate,
 * channels, length and layout into the framework's fields.
 */
#include "common/reader/SystemAudioFormatReader.h"

#include "common/reader/AvLibraries.h"
#include "common/reader/SystemAudioFormat.h"

namespace sndxfrm
{
namespace
{
    // Only demuxers of audio files: none of them opens further files or
    // addresses named inside the file (playlists, concatenation lists do).
    constexpr const char* allowedDemuxers = "mov,mp3,aac,flac,ogg,wav,w64,aiff,caf,au,wv,ac3,eac3,matroska,amr";

    // Size of the read buffer handed to the AVIO context, allocated by av_malloc since the context
    // owns and may replace it.
    constexpr int ioBufferSize = 65536;
    // No call may take longer; a local file is read much faster.
    constexpr juce::uint32 callTimeLimitMs = 5000;
    // Decoding starts this far before a seek target, so that decoders with
    // memory (overlapping transforms, bit reservoirs, pre-skip) have settled.
    constexpr juce::int64 seekPreRollFrames = 8192;
    // Jumps forward by less than this are decoded through rather than sought.
    constexpr juce::int64 decodeThroughFrames = 48000;
    // A decoded frame larger than this is no frame of a real file.
    constexpr int maxFrameSamples = 1 << 18;
    // The most sample frames a byte of compressed audio plausibly decodes to;
    // a claim beyond it is checked by counting the packets.
    constexpr juce::int64 maxFramesPerCompressedByte = 512;
    // Lengths are capped here so that every frame stays addressable by the int positions the
    // wrapper reads with.
    constexpr juce::int64 maxLength = std::numeric_limits<int>::max();
} // namespace

// State of one opened file. Every call on it comes through the reader below.
struct SystemAudioFormatReader::Impl
{
    explicit Impl (juce::InputStream& s)
        : stream (s)
    {
    }

    // Null when the libraries are not available; open() then fails, and closeContexts has nothing
    // to free.
    const AvLibraries* const av = AvLibraries::formats();

    ~Impl()
    {
        closeContexts();
    }

    // Each free call nulls the pointer it is given, so closeContexts may run any number of times,
    // as openContexts, restartFromBeginning and the destructor do.
    void closeContexts()
    {
        // Nothing was made before the libraries were loaded.
        if (av == nullptr)
            return;

        av->av_packet_free (&packet);
        av->av_frame_free (&frame);
        av->avcodec_free_context (&codec);

        if (format != nullptr)
            av->avformat_close_input (&format); // custom I/O: the context below is ours

        if (io != nullptr)
        {
            // The buffer is freed through io->buffer, the context's current one, not the pointer
            // first allocated.
            av->av_freep (&io->buffer);
            av->avio_context_free (&io);
        }
    }

    //==============================================================================
    static int readPacket (void* opaque, uint8_t* buffer, int size)
    {
        // A short or failed read that delivers nothing is reported as end of file, which the
        // demuxer expects in place of 0.
        auto& self = *static_cast<Impl*> (opaque);
        const auto n = self.stream.read (buffer, size);
        return n > 0 ? n : AVERROR_EOF;
    }

    static int64_t seekStream (void* opaque, int64_t offset, int whence)
    {
        auto& self = *static_cast<Impl*> (opaque);
        const auto total = self.stream.getTotalLength();

        // The AVSEEK_FORCE bit only asks for effort and is ignored. For AVSEEK_SIZE, the stream's
        // total is returned, or -1 when unknown.
        switch (whence & ~AVSEEK_FORCE)
        {
            case AVSEEK_SIZE:
                return total >= 0 ? total : -1;
            case SEEK_SET:
                break;
            case SEEK_CUR:
                // A relative seek is made absolute. For example, an offset of -100 at position
                // 1000 goes to 900.
                offset += self.stream.getPosition();
                break;
            case SEEK_END:
                if (total < 0)
                    return -1;
                offset += total;
                break;
            default:
                return -1;
        }

        // Negative targets and positions the stream refuses fail with -1; otherwise the new
        // absolute position is returned.
        if (offset < 0 || ! self.stream.setPosition (offset))
            return -1;

        return self.stream.getPosition();
    }

    static int interrupt (void* opaque)
    {
        const auto& self = *static_cast<const Impl*> (opaque);
        // The unsigned subtraction stays right when the millisecond counter wraps. For example, a
        // start at 1000 and a time now of 7000 give 6000 > 5000, so the call is interrupted.
        return (int) (juce::Time::getMillisecondCounter() - self.callStart) > (int) callTimeLimitMs;
    }

    // Installed as io_open, so every attempt of a demuxer to open another resource fails.
    static int refuseNestedOpen (AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
    {
        return AVERROR (EPERM);
    }

    // Restarted by open() and each read(), so the time limit applies to each public call as a
    // whole.
    void startCall() noexcept { callStart = juce::Time::getMillisecondCounter(); }

    //==============================================================================
    bool open()
    {
        if (av == nullptr)
            return false;

        // The limit also covers probing and stream analysis in openContexts.
        startCall();

        if (! openContexts())
            return false;

        // The first decoded frame is frame 0; timestamps count from it.
        if (! decodeNext())
            return false;

        // The first frame's timestamp becomes frame 0; positions are its distance from this.
        zeroTimestamp = firstTimestamp;
        timestampsUsable = firstTimestamp != AV_NOPTS_VALUE;
        // A length of zero, including one whose packets carry no timing, fails the open.
        length = findLength (*format->streams[streamIndex], *format->streams[streamIndex]->codecpar);
        return length > 0;
    }

    /** Opens the demuxer and the decoder on the stream from its start. */
    bool openContexts()
    {
        // Everything from an earlier open is released and the FIFO emptied, so the same Impl can
        // reopen from scratch.
        closeContexts();
        clearDecoded();
        demuxerEnded = flushed = haveFirstFrame = false;
        firstTimestamp = lastFrameTimestamp = AV_NOPTS_VALUE;

        if (! stream.setPosition (0))
            return false;

        auto* buffer = (uint8_t*) av->av_malloc (ioBufferSize);

        if (buffer == nullptr)
            return false;

        // A read-only context (write flag 0) with this Impl as opaque and no write callback; from
        // here on, io owns the buffer.
        io = av->avio_alloc_context (buffer, ioBufferSize, 0, this, readPacket, nullptr, seekStream);

        if (io == nullptr)
        {
            av->av_free (buffer);
            return false;
        }

        format = av->avformat_alloc_context();

        // The io context already made is freed by closeContexts later.
        if (format == nullptr)
            return false;

        format->pb = io;
        // The flag marks pb as this Impl's own, so closing the format leaves it for closeContexts.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // The demuxer polls interrupt during blocking work and aborts once the call's time is up.
        format->interrupt_callback = { interrupt, this };
        format->io_open = refuseNestedOpen;
        // The list is duplicated with av_strdup because the format context frees it itself.
        format->format_whitelist = av->av_strdup (allowedDemuxers);
        // Probing reads at most 2 MiB, and stream analysis covers at most two seconds
        // (AV_TIME_BASE units).
        format->probesize = 2 << 20;
        format->max_analyze_duration = 2 * AV_TIME_BASE;

        // No URL is needed: input comes through pb.
        if (av->avformat_open_input (&format, "", nullptr, nullptr) < 0)
        {
            format = nullptr; // freed by the failed open
            return false;
        }

        if (av->avformat_find_stream_info (format, nullptr) < 0)
            return false;

        // The stream libavformat picks as the best audio stream; its index selects packets from
        // now on.
        streamIndex = av->av_find_best_stream (format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);

        if (streamIndex < 0)
            return false;

        auto* st = format->streams[streamIndex];
        const auto* par = st->codecpar;

        // Rates and channel counts outside the class's bounds, or a non-positive time base, are
        // refused before any decoder is made.
        if (par->sample_rate < minSampleRate || par->sample_rate > maxSampleRate || par->ch_layout.nb_channels < 1
            || par->ch_layout.nb_channels > maxChannels || st->time_base.num <= 0 || st->time_base.den <= 0)
            return false;

        const auto* decoder = av->avcodec_find_decoder (par->codec_id);

        if (decoder == nullptr)
            return false;

        codec = av->avcodec_alloc_context3 (decoder);
        frame = av->av_frame_alloc();
        packet = av->av_packet_alloc();

        if (codec == nullptr || frame == nullptr || packet == nullptr || av->avcodec_parameters_to_context (codec, par) < 0)
            return false;

        // Frames get their timestamps in the stream's time base, the one framesFromTimestamp
        // converts from.
        codec->pkt_timebase = st->time_base;
        codec->thread_count = 1;

        if (av->avcodec_open2 (codec, decoder, nullptr) < 0)
            return false;

        sampleRate = par->sample_rate;
        channels = par->ch_layout.nb_channels;
        timeBase = st->time_base;
        // Raw bits per sample, else the codec's fixed sample size, else 16 when neither is in 1 to
        // 64. For example, MP3 reports neither and becomes 16.
        bits = par->bits_per_raw_sample > 0 ? par->bits_per_raw_sample : av->av_get_bits_per_sample (par->codec_id);
        bits = bits > 0 && bits <= 64 ? bits : 16;
        // A layout copied by an earlier open is released before the new copy.
        av->av_channel_layout_uninit (&declaredLayout);
        av->av_channel_layout_copy (&declaredLayout, &par->ch_layout);

        // The FIFO is reshaped only when the channel count changes; appendSpace grows it as frames
        // require.
        if (fifo.getNumChannels() != channels)
            fifo.setSize (channels, 8192);

        return true;
    }

    juce::int64 framesFromTimestamp (int64_t ts) const noexcept
    {
        // Rounds to nearest. AV_ROUND_PASS_MINMAX lets AV_NOPTS_VALUE pass unchanged. For example,
        // 90000 at 1/90000 becomes 48000 frames at 48 kHz.
        return av->av_rescale_q_rnd (ts, timeBase, AVRational{ 1, sampleRate }, (AVRounding) (AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    }

    int64_t timestampFromFrames (juce::int64 frames) const noexcept
    {
        return av->av_rescale_q (frames, AVRational{ 1, sampleRate }, timeBase);
    }

    juce::int64 findLength (const AVStream& st, const AVCodecParameters& par)
    {
        juce::int64 declared = -1;

        // The stream's own duration is taken first, converted to frames.
        if (st.duration != AV_NOPTS_VALUE && st.duration > 0)
            declared = framesFromTimestamp (st.duration);

        // Ogg counts Opus's pre-skip in the duration; the decoder drops it.
        if (declared > 0 && par.codec_id == AV_CODEC_ID_OPUS && par.initial_padding > 0)
            declared = juce::jmax ((juce::int64) 0, declared - av->av_rescale (par.initial_padding, sampleRate, 48000));
        else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            declared = av->av_rescale (format->duration, sampleRate, AV_TIME_BASE);

        // What the bytes of the file can hold at most.
        const auto fileBytes = juce::jmax ((juce::int64) 0, stream.getTotalLength());
        const auto pcmBits = av->av_get_bits_per_sample (par.codec_id);
        // For PCM, bytes × 8 / (bits × channels): 1,000,000 bytes of 16-bit stereo hold at most
        // 250000 frames. For compressed audio, bytes × 512.
        const auto bound = pcmBits > 0 ? fileBytes * 8 / ((juce::int64) pcmBits * channels) : fileBytes * maxFramesPerCompressedByte;

        // A claim within the bound is trusted without reading the file.
        if (declared > 0 && declared <= bound)
            return juce::jmin (declared, maxLength);

        // A claim out of reach, or none: count what the packets hold.
        const auto counted = countPacketFrames();
        // Counting read the demuxer to its end, so decoding must start again from frame 0.
        restartFromBeginning();
        // The result is never above the bound or maxLength; a declared length also caps the
        // counted one.
        return juce::jmin (declared > 0 ? juce::jmin (declared, counted) : counted, bound, maxLength);
    }

    juce::int64 countPacketFrames()
    {
        // end is the latest frame any timed packet reaches; summed is the total of all packet
        // durations, each at most maxFrameSamples.
        juce::int64 end = 0;
        juce::int64 summed = 0;

        while (av->av_read_frame (format, packet) >= 0)
        {
            if (packet->stream_index == streamIndex && packet->duration > 0)
            {
                const auto d = framesFromTimestamp (packet->duration);
                summed += juce::jlimit ((juce::int64) 0, (juce::int64) maxFrameSamples, d);

                if (timestampsUsable && packet->pts != AV_NOPTS_VALUE)
                    end = juce::jmax (end, framesFromTimestamp (packet->pts - zeroTimestamp) + d);
            }

            av->av_packet_unref (packet);

            // Once the sum exceeds maxLength, further packets cannot change the capped result.
            if (summed > maxLength)
                break;
        }

        // Packets of a damaged stream may carry no timing: then nothing is counted.
        return juce::jmax (end, summed);
    }

    //==============================================================================
    int available() const noexcept { return fifoEnd - fifoStart; }

    void clearDecoded() noexcept
    {
        fifoStart = fifoEnd = 0;
    }

    void appendSpace (int n)
    {
        // Unread frames move to the front, and the buffer grows only if they and n still do not
        // fit. For example, with 8192 capacity, start 6000, end 8000 and n 1152, 2000 frames move
        // to 0 and 3152 fit.
        if (fifoEnd + n > fifo.getNumSamples())
        {
            const auto held = available();

            for (int ch = 0; ch < channels; ++ch)
                std::memmove (fifo.getWritePointer (ch), fifo.getWritePointer (ch) + fifoStart, sizeof (float) * (size_t) held);

            fifoStart = 0;
            fifoEnd = held;

            // Existing content is kept, and capacity is never released on shrink.
            if (held + n > fifo.getNumSamples())
                fifo.setSize (channels, held + n, true, false, true);
        }
    }

    void appendSilence (int n)
    {
        // Used for damaged packets, so the frames after them keep their positions.
        appendSpace (n);

        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::clear (fifo.getWritePointer (ch, fifoEnd), n);

        fifoEnd += n;
    }

    template <typename Sample, typename Convert>
    void appendChannel (int ch, const Sample* source, int stride, int n, Convert convert)
    {
        auto* dest = fifo.getWritePointer (ch, fifoEnd);

        for (int i = 0; i < n; ++i)
            dest[i] = convert (source[i * stride]);
    }

    void appendFrame()
    {
        // Frames are appended in the stream's channel count. Channels the frame lacks are filled
        // with silence.
        const auto n = frame->nb_samples;
        appendSpace (n);

        const auto sampleFormat = (AVSampleFormat) frame->format;
        const bool planar = av->av_sample_fmt_is_planar (sampleFormat) != 0;
        const auto frameChannels = frame->ch_layout.nb_channels;

        for (int ch = 0; ch < channels; ++ch)
        {
            if (ch >= frameChannels)
            {
                juce::FloatVectorOperations::clear (fifo.getWritePointer (ch, fifoEnd), n);
                continue;
            }

            // For planar data, channel ch has its own plane; for interleaved data, all share plane
            // 0, starting ch samples in. For example, stereo FLT channel 1 reads samples 1, 3, 5.
            const void* plane = frame->extended_data[planar ? ch : 0];
            const auto offset = planar ? 0 : ch;
            const auto stride = planar ? 1 : frameChannels;

            // Planar formats map to their packed equivalent here, since the plane selection above
            // already handled the layout.
            switch (av->av_get_packed_sample_fmt (sampleFormat))
            {
                case AV_SAMPLE_FMT_FLT:
                    appendChannel (ch, (const float*) plane + offset, stride, n, [] (float v)
                                   { return v; });
                    break;
                case AV_SAMPLE_FMT_DBL:
                    appendChannel (ch, (const double*) plane + offset, stride, n, [] (double v)
                                   { return (float) v; });
                    break;
                case AV_SAMPLE_FMT_S16:
                    // Integers are scaled to -1..1 by their full-scale value; U8 is unsigned,
                    // centred on 128.
                    appendChannel (ch, (const int16_t*) plane + offset, stride, n, [] (int16_t v)
                                   { return (float) v * (1.0f / 32768.0f); });
                    break;
                case AV_SAMPLE_FMT_S32:
                    appendChannel (ch, (const int32_t*) plane + offset, stride, n, [] (int32_t v)
                                   { return (float) ((double) v * (1.0 / 2147483648.0)); });
                    break;
                case AV_SAMPLE_FMT_S64:
                    appendChannel (ch, (const int64_t*) plane + offset, stride, n, [] (int64_t v)
                                   { return (float) ((double) v * (1.0 / 9223372036854775808.0)); });
                    break;
                case AV_SAMPLE_FMT_U8:
                    appendChannel (ch, (const uint8_t*) plane + offset, stride, n, [] (uint8_t v)
                                   { return (float) ((int) v - 128) * (1.0f / 128.0f); });
                    break;
                case AV_SAMPLE_FMT_NONE:
                case AV_SAMPLE_FMT_U8P:
                case AV_SAMPLE_FMT_S16P:
                case AV_SAMPLE_FMT_S32P:
                case AV_SAMPLE_FMT_FLTP:
                case AV_SAMPLE_FMT_DBLP:
                case AV_SAMPLE_FMT_S64P:
                case AV_SAMPLE_FMT_NB:
                default:
                    // A format without a conversion gives silence, so the frame still keeps its
                    // place.
                    juce::FloatVectorOperations::clear (fifo.getWritePointer (ch, fifoEnd), n);
                    break;
            }
        }

        fifoEnd += n;
    }

    /** Decodes the next frame of the stream into the buffer; false at the
        end of the stream, on a lasting error or when the call's time is up. */
    bool decodeNext()
    {
        if (format == nullptr || codec == nullptr)
            return false;

        // Each turn first takes a ready frame from the decoder, and only when none is ready reads
        // the next packet to send.
        for (;;)
        {
            if (interrupt (this) != 0)
                return false;

            const auto received = av->avcodec_receive_frame (codec, frame);

            if (received == 0)
            {
                const auto n = frame->nb_samples;

                // An empty frame, or one too large for a real file, is dropped and the next one
                // taken.
                if (n <= 0 || n > maxFrameSamples)
                {
                    av->av_frame_unref (frame);
                    continue;
                }

                lastFrameTimestamp = frame->best_effort_timestamp;

                // Only the first frame after an open sets firstTimestamp, which open() turns into
                // the zero point.
                if (! haveFirstFrame)
                {
                    firstTimestamp = lastFrameTimestamp;
                    haveFirstFrame = true;
                }

                appendFrame();
                av->av_frame_unref (frame);
                return true;
            }

            // The decoder has been drained, or the demuxer ended and the decoder was already
            // flushed.
            if (received == AVERROR_EOF || (demuxerEnded && flushed))
                return false;

            if (av->av_read_frame (format, packet) < 0)
            {
                // The end, or an unreadable rest: drain what the decoder holds.
                demuxerEnded = flushed = true;
                // A null packet puts the decoder into draining; it then returns its held frames
                // until AVERROR_EOF.
                av->avcodec_send_packet (codec, nullptr);
                continue;
            }

            // Packets of other streams are discarded.
            if (packet->stream_index != streamIndex)
            {
                av->av_packet_unref (packet);
                continue;
            }

            const auto sent = av->avcodec_send_packet (codec, packet);

            // Only a refusal other than EAGAIN, on a packet of known duration, becomes silence.
            if (sent < 0 && sent != AVERROR (EAGAIN) && packet->duration > 0)
            {
                // A damaged packet: silence for its stretch keeps the rest in time.
                const auto gap = framesFromTimestamp (packet->duration);
                av->av_packet_unref (packet);

                // A gap too large for a real frame is skipped rather than filled.
                if (gap > 0 && gap <= maxFrameSamples)
                {
                    appendSilence ((int) gap);
                    return true;
                }

                continue;
            }

            av->av_packet_unref (packet);
        }
    }

    void resetDecoding()
    {
        // After a seek the decoder's held frames and the FIFO belong to the old position, and the
        // end flags no longer apply.
        av->avcodec_flush_buffers (codec);
        clearDecoded();
        demuxerEnded = flushed = false;
    }

    /** Back to frame 0: the demuxer and decoder are opened afresh, so that
        decoding starts exactly as it did at opening (priming and pre-skip
        included), whatever the format's seeking can do. */
    void restartFromBeginning()
    {
        // If reopening fails, every context is closed and format is null, so later reads return
        // without decoding.
        if (! openContexts())
            closeContexts();

        decodedPosition = 0;
    }

    void seekTo (juce::int64 target)
    {
        // Decoding starts 8192 frames early. For example, target 100000 seeks to 91808; targets up
        // to 8192 restart from the beginning.
        const auto start = juce::jmax ((juce::int64) 0, target - seekPreRollFrames);

        if (timestampsUsable && start > 0
            && av->av_seek_frame (format, streamIndex, zeroTimestamp + timestampFromFrames (start), AVSEEK_FLAG_BACKWARD) >= 0)
        {
            resetDecoding();

            if (decodeNext() && lastFrameTimestamp != AV_NOPTS_VALUE)
            {
                // The first frame after the seek says where decoding landed; that position is kept
                // only if it lies between 0 and the target.
                const auto position = framesFromTimestamp (lastFrameTimestamp - zeroTimestamp);

                if (position >= 0 && position <= target)
                {
                    decodedPosition = position;
                    return;
                }
            }
        }

        // No usable timestamps, or the demuxer landed beyond the target.
        restartFromBeginning();
    }

    /** Fills n frames from position into the destination channels. */
    void read (float* const* dest, int numDest, juce::int64 position, int n)
    {
        // Every read gets its own time limit.
        startCall();

        if (format == nullptr)
            return;

        // Reads behind the head, or more than 48000 frames past the FIFO's end, seek. For example,
        // with the head at 10000 and 2000 frames held, position 70000 seeks and 50000 decodes
        // through.
        if (position < decodedPosition || position > decodedPosition + available() + decodeThroughFrames)
            seekTo (position);

        int done = 0;

        while (done < n)
        {
            // Drop what lies before the position.
            if (position + done > decodedPosition)
            {
                // Frames before the wanted one are discarded from the FIFO, at most as many as it
                // holds.
                const auto skip = (int) juce::jmin ((juce::int64) available(), position + done - decodedPosition);
                fifoStart += skip;
                decodedPosition += skip;
            }

            // When the FIFO is empty or still short of the position, another frame is decoded.
            // When decoding ends, the rest of the destination keeps what it held.
            if (available() == 0 || position + done > decodedPosition)
            {
                if (! decodeNext())
                    break;

                continue;
            }

            const auto count = juce::jmin (available(), n - done);

            // Destinations beyond the stream's channels repeat its last channel, and null
            // destinations are skipped.
            for (int ch = 0; ch < numDest; ++ch)
                if (dest[ch] != nullptr)
                    juce::FloatVectorOperations::copy (dest[ch] + done, fifo.getReadPointer (juce::jmin (ch, channels - 1), fifoStart), count);

            fifoStart += count;
            decodedPosition += count;
            done += count;
        }
    }

    // Not owned by Impl.
    juce::InputStream& stream;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AVChannelLayout declaredLayout{};
    // Stream properties as found by the last successful openContexts.
    int streamIndex = -1, sampleRate = 0, channels = 0, bits = 0;
    AVRational timeBase{ 1, 1 };
    juce::int64 length = 0;

    juce::AudioBuffer<float> fifo;
    int fifoStart = 0, fifoEnd = 0;
    juce::int64 decodedPosition = 0; // frame index of fifo[fifoStart]

    // Raw stream timestamps. AV_NOPTS_VALUE marks one not yet known.
    int64_t zeroTimestamp = 0, firstTimestamp = AV_NOPTS_VALUE, lastFrameTimestamp = AV_NOPTS_VALUE;
    bool timestampsUsable = false, haveFirstFrame = false;
    bool demuxerEnded = false, flushed = false;
    // Millisecond counter value when the current public call began; interrupt measures from it.
    juce::uint32 callStart = 0;
};

//==============================================================================
SystemAudioFormatReader::SystemAudioFormatReader (juce::InputStream* s)
    : juce::AudioFormatReader (s, SystemAudioFormat::formatName)
{
    // Without a stream, impl stays null and isOpen() is false.
    if (s == nullptr)
        return;

    impl = std::make_unique<Impl> (*s);

    // A failed open leaves the reader closed; SystemAudioFormat then returns null.
    if (! impl->open())
    {
        impl.reset();
        return;
    }

    sampleRate = impl->sampleRate;
    numChannels = (unsigned int) impl->channels;
    // Decoding yields float, so samples are delivered as floats; bitsPerSample only reports the
    // source's depth, limited to 8..32.
    bitsPerSample = (unsigned int) juce::jlimit (8, 32, impl->bits);
    lengthInSamples = impl->length;
    usesFloatingPointData = true;

    // Both come from the file's declared layout: the set the framework sees, and the gains the
    // wrapper uses to fold to stereo.
    layout = StereoDownmix::channelSetFromAvLayout (impl->declaredLayout);
    downmix = StereoDownmix::fromAvLayout (impl->declaredLayout);
}

SystemAudioFormatReader::~SystemAudioFormatReader()
{
    // The layout copy is released here; the contexts follow when impl is destroyed after this
    // body.
    if (impl != nullptr)
        impl->av->av_channel_layout_uninit (&impl->declaredLayout);
}

bool SystemAudioFormatReader::isOpen() const noexcept
{
    return impl != nullptr;
}

juce::String SystemAudioFormatReader::getCodecName() const
{
    // Empty while no decoder is open.
    return impl != nullptr && impl->codec != nullptr && impl->codec->codec != nullptr ? juce::String (impl->codec->codec->name) : juce::String();
}

juce::AudioChannelSet SystemAudioFormatReader::getChannelLayout()
{
    return layout;
}

bool SystemAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile, int numSamples)
{
    if (numSamples <= 0)
        return true;

    // With usesFloatingPointData set, the int destination buffers hold floats. Each is offset and
    // cleared first, so anything not decoded reads as silence.
    std::vector<float*> dest ((size_t) juce::jmax (0, numDestChannels));

    for (int ch = 0; ch < numDestChannels; ++ch)
    {
        dest[(size_t) ch] = destChannels[ch] != nullptr ? reinterpret_cast<float*> (destChannels[ch]) + startOffsetInDestBuffer : nullptr;

        if (dest[(size_t) ch] != nullptr)
            juce::FloatVectorOperations::clear (dest[(size_t) ch], numSamples);
    }

    // Positions outside the file give silence and still succeed.
    if (impl == nullptr || startSampleInFile < 0 || startSampleInFile >= lengthInSamples)
        return true;

    // Reads stop at the end of the file. For example, length 1000, start 900 and 256 requested
    // read 100 frames; the remaining 156 stay zero.
    const auto n = (int) juce::jmin ((juce::int64) numSamples, lengthInSamples - startSampleInFile);
    impl->read (dest.data(), numDestChannels, startSampleInFile, n);
    return true;
}
} // namespace sndxfrm
