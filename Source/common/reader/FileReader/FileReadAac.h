#pragma once

#include "common/reader/FileReader/FileReaderDec.h"
#include "common/reader/FileReader/MappedPacketDecoder.h"

namespace sndxfrm
{
/** Reads raw AAC in ADTS framing (".aac"): scans the frames for the packet
    map and the properties, then decodes the frames it found one by one into
    float samples. ADTS states no priming, so the standard decoder delay of
    one frame (1024 samples, 2048 with SBR) is dropped from the start.
*/
class FileReadAac : public AbstractFileReadDec
{
public:
    FileReadAac();
    ~FileReadAac() override;

    void fileClose() override;
    bool analyze() override;

    bool decoderOpen (bool) override;
    void decoderClose() override;
    bool decode (int position, int frameIndex, bool restart) override;

    int getSamplesPerFrame() const noexcept { return samplesPerFrame; }
    int getProfile() const noexcept { return profile; }

private:
    /** ADTS frames are at most 13 bits long. */
    static constexpr int maxFrameBytes = 8191;

    bool scanFrames();

    juce::SpinLock decoderLock;
    MappedPacketDecoder<float> packets;
    int profile = 0;
    uint32_t fixedHeader = 0;
    int samplesPerFrame = 1024;

    JUCE_DECLARE_NON_COPYABLE (FileReadAac)
};
} // namespace sndxfrm
