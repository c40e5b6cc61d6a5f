#pragma once

#include "common/reader/AbstractReader.h"

#include <cstdint>
#include <vector>

namespace sndxfrm
{
/** Base of every reader the library implements itself: opens the file through
    a local stream (page-buffered by default), keeps the format's properties and
    the frame map of compressed formats, and hands the analysis to the subclass.
*/
class FileReader : public AbstractReader
{
public:
    /** How the file stream is wrapped. */
    enum EnBufferType
    {
        unbuffered = 0,
        juceBuffered = 1,
        pageBuffered = 2
    };

    /** One compressed frame (packet) of the file. */
    struct FrameInfo
    {
        int32_t offset = 0;      // byte offset of the frame in the file
        int32_t firstSample = 0; // index of the frame's first sample frame
        int32_t sampleCount = 0; // sample frames the frame decodes to (0 when unknown)
        uint32_t size = 0;       // byte size in the low 31 bits; the top bit is a scanner's marker

        static constexpr uint32_t sizeMask = 0x7fffffffu;
        uint32_t getByteSize() const noexcept { return size & sizeMask; }
    };

    /** Scans a stream for the frames of a format and fills a frame map. */
    class FrameAnalyzer
    {
    public:
        virtual ~FrameAnalyzer() = default;

        /** Fills map from the stream's current position; the last argument is
            cleared. Returns whether any frame was found. */
        virtual bool analyze (std::vector<FrameInfo>& map, juce::InputStream* stream, long long& skipped) = 0;
    };

    explicit FileReader (EnBufferType bufferType = pageBuffered);
    ~FileReader() override;

    bool fileOpen (const juce::String& path) override;
    void fileClose() override;
    int getBufferedRate() override;

    int getLength() const override { return length; }
    int getSampleRate() const override { return sampleRate; }
    int getFileSampleRate() const override { return sampleRate; }
    int getBitSize() const override { return bitSize; }
    int getBitRate() const override { return bitRate; }
    int getChannelNum() const override { return channelNum; }

    void registerCallback (FileReadCallback* cb) override { callback = cb; }

    /** Opens on a stream the caller already has. Without ownership the stream
        is never deleted by the reader, not even when the analysis fails. */
    virtual bool fileOpen (juce::InputStream* stream, const juce::String& path, bool ownsStream);

    virtual void updateLength (long long) {}
    virtual bool updateMap() { return true; }

    const juce::String& getPath() const noexcept { return path; }
    EnBufferType getBufferType() const noexcept { return bufferType; }

protected:
    /** Index of the last frame of the map whose first sample is not after
        position, or -1 when there is none. */
    int findFrameIndex (int position) const noexcept;

    /** Writes count frames of silence. */
    static void fillZeros (Float2* out, int count) noexcept;

    juce::InputStream* inputStream = nullptr;
    std::vector<FrameInfo> frameMap;
    int32_t length = 0;
    int32_t sampleRate = 48000;
    uint16_t channelNum = 0;
    uint16_t bitSize = 0;
    int32_t bitRate = 0;
    float scale[2] = { 1.0f, 1.0f };
    uint16_t bytesPerSample = 0;
    int32_t pcmFrameBytes = 0;
    FileReadCallback* callback = nullptr;
    juce::String path;

private:
    bool analyzeOpenedStream (int line);

    const EnBufferType bufferType;
    bool streamIsOwned = true;

    JUCE_DECLARE_NON_COPYABLE (FileReader)
};
} // namespace sndxfrm
