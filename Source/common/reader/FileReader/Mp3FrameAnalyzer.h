#pragma once

#include "common/reader/FileReader/FileReader.h"

namespace sndxfrm
{
/** Scans an MPEG audio file for its frames: skips ID3v2 tags, finds the first
    frame that two more frames confirm, recognises a Xing, Info or VBRI header
    frame (with the encoder delay and padding of a LAME tag inside it) and maps
    every later frame that agrees with the first.
*/
class Mp3FrameAnalyzer : public FileReader::FrameAnalyzer
{
public:
    static constexpr int M1_SRTbl[3] = { 44100, 48000, 32000 };
    static constexpr int M2_SRTbl[3] = { 22050, 24000, 16000 };

    /** The fields of one 4-byte frame header. */
    struct Header
    {
        int version = 0; // 1 for MPEG-1, 2 for MPEG-2
        int layer = 0;   // 1 to 3
        int sampleRateIndex = 0;
        int channelMode = 0;
        int channels = 0;
        int sampleRate = 0;
        int bitRate = 0; // bits per second
        int samplesPerFrame = 0;
        int frameLength = 0; // bytes

        /** Parses a header; false when the bytes are not one. */
        bool parse (const uint8_t* bytes) noexcept;

        /** Same stream: version, layer, rate and channel count. */
        bool agreesWith (const Header& other) const noexcept;
    };

    bool analyze (std::vector<FileReader::FrameInfo>& map, juce::InputStream* stream, long long& skipped) override;

    int length = 0;
    int sampleRate = 0;
    int channels = 0;
    int bits = 16;
    int bitRate = 0;
    float scale[2] = { 1.0f / 32768.0f, 1.0f / 32768.0f };
    int bytesPerSample = 2;
    int pcmFrameBytes = 0;
    int samplesPerFrame = 0;
    int audioStart = 0;
    bool isVbr = false;
    int announcedTotalSamples = 0;
    bool hasEncoderDelays = false; // a LAME (or libavcodec) tag named them
    int encoderDelay = 0;          // samples the encoder put before the audio
    int encoderPadding = 0;        // samples it appended after the audio
    int version = 0;
    int layer = 0;
    int sampleRateIndex = 0;
    int channelMode = 0;
};
} // namespace sndxfrm
