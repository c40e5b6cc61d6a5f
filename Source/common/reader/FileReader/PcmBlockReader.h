#pragma once

#include "common/reader/AbstractReader.h"

namespace sndxfrm
{
/** The read loop shared by the uncompressed readers: raw sample bytes are
    placed in the top bytes of a 32-bit integer and scaled to float. */
class PcmBlockReader
{
public:
    static constexpr int framesPerBlock = 512;

    struct Format
    {
        int channels = 0;
        int bytesPerSample = 0;
        bool bigEndian = false;
        juce::int64 dataOffset = 0;
        int length = 0;
        float scaleLeft = 1.0f;
        float scaleRight = 1.0f;
    };

    /** Reads count frames from position through the stream into out, silence
        wherever the file has no data. block must hold framesPerBlock frames. */
    static void read (juce::InputStream* stream, const Format& format, char* block,
                      int position, Float2* out, int count);

private:
    PcmBlockReader() = delete;
};
} // namespace sndxfrm
