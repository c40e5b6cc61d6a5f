/*
 * Builds a map of MPEG audio frames by scanning the stream through a StreamScanWindow. ID3v2 tags
 * are skipped and bytes are stepped over until a header parses. A first frame is accepted only
 * when the next two headers agree with it; that frame is also checked for a Xing, Info or VBRI
 * header that gives the total samples and encoder delay and padding. Later frames must agree with
 * the first. Each accepted frame adds its offset and first sample to the map. Finally the stream
 * position is restored and the first header's format is copied into the members.
 */
#include "common/reader/FileReader/Mp3FrameAnalyzer.h"

#include "common/reader/FileReader/StreamScanWindow.h"

namespace sndxfrm
{
namespace
{
    // Kilobits per second by [MPEG-2][layer - 1][index].
    constexpr int bitRateTable[2][3][16] = {
        { { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0 },
          { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0 },
          { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 } },
        { { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0 },
          { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 },
          { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 } }
    };

    // Frames that must agree before a mapped run is trusted, and how many
    // disagreeing headers in a row end the scan after that.
    constexpr size_t minTrustedFrames = 4;
    constexpr int maxDisagreements = 4;

    uint32_t readBigEndian32 (const uint8_t* p) noexcept
    {
        return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | p[3];
    }

    // Compares exactly 3 bytes, so the caller must have that many available.
    bool isTag (const uint8_t* p, const char* tag) noexcept
    {
        return memcmp (p, tag, 3) == 0;
    }

    /** Size of an ID3v2 tag starting at p (10 bytes), or 0 when there is none we know. */
    juce::int64 id3v2TagSize (const uint8_t* p) noexcept
    {
        // Example: bytes 3 and 0 give 30; only 20, 30, 31 and 40 are accepted.
        const auto version = p[3] * 10 + p[4];

        if (version != 20 && version != 30 && version != 31 && version != 40)
            return 0;

        // Each size byte carries 7 bits, so a set top bit rejects the tag. Example: size bytes 0,
        // 0, 2, 1 give 257, plus the 10-byte header makes 267.
        if (((p[6] | p[7] | p[8] | p[9]) & 0x80) != 0)
            return 0;

        return 10 + (((juce::int64) p[6] << 21) | ((juce::int64) p[7] << 14) | ((juce::int64) p[8] << 7) | p[9]);
    }
} // namespace

bool Mp3FrameAnalyzer::Header::parse (const uint8_t* b) noexcept
{
    // The first byte must be 0xff and the second must have its top four bits set; bit 0x08 of the
    // second then picks version 1 or 2.
    if (b[0] != 0xff || b[1] < 0xf0)
        return false;

    version = (b[1] & 0x08) != 0 ? 1 : 2;
    // Example: second byte 0xfb has field 1, which gives layer 3, and version 1; field 0 would
    // give 4, which is rejected below.
    layer = 4 - ((b[1] >> 1) & 3);
    const auto bitRateIndex = b[2] >> 4;
    sampleRateIndex = (b[2] >> 2) & 3;

    if (layer == 4 || bitRateIndex < 1 || bitRateIndex > 14 || sampleRateIndex == 3)
        return false;

    const auto padding = (b[2] >> 1) & 1;
    channelMode = b[3] >> 6;
    channels = channelMode == 3 ? 1 : 2;
    sampleRate = version == 1 ? M1_SRTbl[sampleRateIndex] : M2_SRTbl[sampleRateIndex];
    bitRate = bitRateTable[version - 1][layer - 1][bitRateIndex] * 1000;

    // Layer I frames hold 384 samples in 4-byte slots; Layer II always 1152.
    if (layer == 1)
    {
        samplesPerFrame = 384;
        frameLength = (12 * bitRate / sampleRate + padding) * 4;
    }
    else
    {
        samplesPerFrame = (layer == 3 && version == 2) ? 576 : 1152;
        // Example: version 1, layer 3, 128000 bit/s at 44100 Hz: 128000 × 144 / 44100 = 417 bytes,
        // plus one when padded.
        frameLength = (int) ((juce::int64) bitRate * (samplesPerFrame / 8) / sampleRate) + padding;
    }

    // A length above 4 also guarantees that the scan moves forward by at least one header each
    // time.
    return frameLength > 4;
}

bool Mp3FrameAnalyzer::Header::agreesWith (const Header& other) const noexcept
{
    // Stereo and joint stereo alternate within one stream; only the channel count must hold.
    return version == other.version && layer == other.layer && sampleRateIndex == other.sampleRateIndex
           && channels == other.channels;
}

bool Mp3FrameAnalyzer::analyze (std::vector<FileReader::FrameInfo>& map, juce::InputStream* stream, long long& skipped)
{
    skipped = 0;
    map.clear();
    *this = {};

    if (stream == nullptr)
        return false;

    const auto startPosition = stream->getPosition();
    StreamScanWindow window (*stream);
    const auto total = window.getTotalLength();

    Header first;
    juce::int64 nextFirstSample = 0;
    int disagreements = 0;

    // Undoes everything a discarded run set, including what readHeaderFrame stored.
    auto resetMap = [&]
    {
        map.clear();
        first = {};
        nextFirstSample = 0;
        audioStart = 0;
        isVbr = false;
        announcedTotalSamples = 0;
        hasEncoderDelays = false;
        encoderDelay = 0;
        encoderPadding = 0;
        disagreements = 0;
    };

    // Two more frames with the same fixed bits must follow a first frame
    // (fewer when the file ends or a tag begins).
    auto confirmedByNextFrames = [&] (juce::int64 pos, const Header& header)
    {
        auto next = pos + header.frameLength;

        for (int i = 0; i < 2; ++i)
        {
            uint8_t b[4];

            // A file that ends, or a trailing "TAG", counts as confirmation, so short streams can
            // still be mapped.
            if (window.read (next, b, 4) < 4 || isTag (b, "TAG"))
                return true;

            Header h;

            if (! h.parse (b) || ! h.agreesWith (header))
                return false;

            next += h.frameLength;
        }

        return true;
    };

    auto readHeaderFrame = [&] (juce::int64 pos, const Header& header)
    {
        // The offset of the Xing or Info tag past the 4-byte header depends on version and channel
        // count.
        const int sideInfo = header.version == 1 ? (header.channels == 2 ? 32 : 17) : (header.channels == 2 ? 17 : 9);
        uint8_t b[18];
        const auto got = window.read (pos + 4 + sideInfo, b, 12);

        if (got >= 8 && (memcmp (b, "Xing", 4) == 0 || memcmp (b, "Info", 4) == 0))
        {
            const auto isXing = b[0] == 'X';
            const auto flags = readBigEndian32 (b + 4);

            // The total is frames × samplesPerFrame, capped at INT_MAX; e.g. 1000 frames × 1152
            // gives 1152000.
            if (isXing && (flags & 1) != 0 && got >= 12)
            {
                const auto frames = (juce::int64) readBigEndian32 (b + 8);
                announcedTotalSamples = (int) juce::jmin (frames * header.samplesPerFrame, (juce::int64) std::numeric_limits<int>::max());
                isVbr = true;
            }

            // The encoder's tag follows the optional fields (frames, bytes, a
            // 100-byte table, quality) and holds the delay and padding it
            // added, 12 bits each, 21 bytes into it.
            const auto tagOffset = 8 + ((flags & 1) != 0 ? 4 : 0) + ((flags & 2) != 0 ? 4 : 0) + ((flags & 4) != 0 ? 100 : 0) + ((flags & 8) != 0 ? 4 : 0);
            uint8_t tag[24];

            if (window.read (pos + 4 + sideInfo + tagOffset, tag, 24) == 24
                && (memcmp (tag, "LAME", 4) == 0 || memcmp (tag, "Lavf", 4) == 0 || memcmp (tag, "Lavc", 4) == 0))
            {
                hasEncoderDelays = true;
                // Example: bytes 0x24 0x02 0x40 give a delay of 576 and padding of 576.
                encoderDelay = (tag[21] << 4) | (tag[22] >> 4);
                encoderPadding = ((tag[22] & 0x0f) << 8) | tag[23];
            }

            // A Xing or Info frame counts as a header frame even without a frame count.
            return true;
        }

        // "VBRI" 32 bytes after the header: version, delay, quality, bytes, frames.
        if (window.read (pos + 36, b, 18) == 18 && memcmp (b, "VBRI", 4) == 0)
        {
            const auto frames = (juce::int64) readBigEndian32 (b + 14);
            announcedTotalSamples = (int) juce::jmin (frames * header.samplesPerFrame, (juce::int64) std::numeric_limits<int>::max());
            isVbr = true;
            return true;
        }

        return false;
    };

    for (auto pos = startPosition; pos >= 0 && pos < total;)
    {
        uint8_t b[10];
        const auto got = window.read (pos, b, 10);

        if (got < 4)
            break;

        if (isTag (b, "ID3"))
        {
            const auto tagSize = got == 10 ? id3v2TagSize (b) : 0;
            // An unrecognised or cut-off tag is passed by 3 bytes so the same "ID3" is not matched
            // again.
            pos += tagSize > 0 ? tagSize : 3;
            continue;
        }

        Header header;

        if (! header.parse (b))
        {
            ++pos;
            continue;
        }

        // A frame cut off by the end of the file cannot be decoded.
        if (pos + header.frameLength > total)
            break;

        if (map.empty())
        {
            // An unconfirmed sync is treated as stray data and the scan moves on one byte.
            if (! confirmedByNextFrames (pos, header))
            {
                ++pos;
                continue;
            }

            first = header;

            // The header frame is still mapped with first sample 0; audioStart marks the audio as
            // starting one frame later.
            if (readHeaderFrame (pos, header))
                audioStart = header.samplesPerFrame;
        }
        else if (! header.agreesWith (first))
        {
            if (map.size() < minTrustedFrames)
            {
                // A run shorter than minTrustedFrames is dropped and the scan resumes one byte
                // after its last mapped frame's start; e.g. frames at 100, 517 and 934 resume at
                // 935.
                pos = map.back().offset + 1;
                resetMap();
                continue;
            }

            // After a run is trusted, disagreeing headers are stepped over one byte at a time;
            // they are counted only where a header parses, and the count is reset at each mapped
            // frame.
            if (++disagreements > maxDisagreements)
                break;

            ++pos;
            continue;
        }

        // Stops before an offset or first sample would overflow the 32-bit fields of FrameInfo.
        if (nextFirstSample + header.samplesPerFrame > std::numeric_limits<int32_t>::max()
            || pos > std::numeric_limits<int32_t>::max())
            break;

        disagreements = 0;
        FileReader::FrameInfo info;
        info.offset = (int32_t) pos;
        info.firstSample = (int32_t) nextFirstSample;
        info.sampleCount = 0;
        info.size = (uint32_t) header.frameLength | 0x80000000u;
        map.push_back (info);

        nextFirstSample += header.samplesPerFrame;
        pos += header.frameLength;
    }

    // The scan ends wherever it stopped, so the caller gets back the position it started from.
    stream->setPosition (startPosition);

    // Zero channels mean no first frame was ever confirmed.
    if (first.channels == 0 || map.empty())
    {
        map.clear();
        return false;
    }

    // The length counts the samples of every mapped frame, the header frame included; the format
    // comes from the first frame alone.
    length = (int) nextFirstSample;
    sampleRate = first.sampleRate;
    channels = first.channels;
    bitRate = first.bitRate;
    samplesPerFrame = first.samplesPerFrame;
    pcmFrameBytes = channels * samplesPerFrame * bytesPerSample;
    version = first.version;
    layer = first.layer;
    sampleRateIndex = first.sampleRateIndex;
    channelMode = first.channelMode;
    return true;
}
} // namespace sndxfrm
