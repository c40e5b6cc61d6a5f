#pragma once

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
}

namespace sndxfrm
{
// The functions we call, by the library that exports them.
#define ZENTO_AVUTIL_FUNCTIONS(X) \
    X (av_log_set_level)          \
    X (av_max_alloc)              \
    X (av_malloc)                 \
    X (av_mallocz)                \
    X (av_free)                   \
    X (av_freep)                  \
    X (av_strdup)                 \
    X (av_frame_alloc)            \
    X (av_frame_free)             \
    X (av_frame_unref)            \
    X (av_sample_fmt_is_planar)   \
    X (av_get_packed_sample_fmt)  \
    X (av_rescale)                \
    X (av_rescale_q)              \
    X (av_rescale_q_rnd)          \
    X (av_channel_layout_default) \
    X (av_channel_layout_copy)    \
    X (av_channel_layout_uninit)  \
    X (av_channel_layout_channel_from_index)

#define ZENTO_AVCODEC_FUNCTIONS(X)    \
    X (avcodec_find_decoder)          \
    X (avcodec_alloc_context3)        \
    X (avcodec_free_context)          \
    X (avcodec_open2)                 \
    X (avcodec_send_packet)           \
    X (avcodec_receive_frame)         \
    X (avcodec_flush_buffers)         \
    X (avcodec_parameters_to_context) \
    X (av_packet_alloc)               \
    X (av_packet_free)                \
    X (av_packet_unref)               \
    X (av_get_bits_per_sample)

#define ZENTO_AVFORMAT_FUNCTIONS(X) \
    X (avio_alloc_context)          \
    X (avio_context_free)           \
    X (avformat_alloc_context)      \
    X (avformat_open_input)         \
    X (avformat_find_stream_info)   \
    X (avformat_close_input)        \
    X (av_find_best_stream)         \
    X (av_read_frame)               \
    X (av_seek_frame)

/** The decoding libraries, loaded at their first use instead of at start-up,
    quiet and with a cap on any single allocation.
    With what they depend on they are some two hundred shared libraries, whose
    loading cost every start of the program about 45 ms of CPU time, while only
    the AAC and Apple Lossless decoders and the system reader use them.

    They are loaded by their names from the system's library path, in the
    major versions the program was built against, and stay loaded. Any thread.
*/
struct AvLibraries
{
    /** libavutil and libavcodec; null when either or one of their functions
        is missing. The format functions may be null. */
    static const AvLibraries* codecs();

    /** The same with libavformat too; null when any of the three is missing. */
    static const AvLibraries* formats();

#define ZENTO_AV_POINTER(name) decltype (&::name) name = nullptr;
    ZENTO_AVUTIL_FUNCTIONS (ZENTO_AV_POINTER)
    ZENTO_AVCODEC_FUNCTIONS (ZENTO_AV_POINTER)
    ZENTO_AVFORMAT_FUNCTIONS (ZENTO_AV_POINTER)
#undef ZENTO_AV_POINTER
};
} // namespace sndxfrm
