#pragma once

#include "common/reader/FileReader/AvPacketDecoder.h"
#include "common/reader/FileReader/FileReaderDec.h"

namespace sndxfrm
{
/** Reads Apple Lossless in ".m4a"/".mp4" files: the packet map and the magic
    cookie come from Mp4AtomParser, the packets are decoded one by one and
    delivered with their full 16 or 24 bits.
*/
class FileReadAlac : public AbstractFileReadDec
{
public:
    FileReadAlac();
    ~FileReadAlac() override;

    void fileClose() override;
    bool analyze() override;
    void fileRead (int position, Float2* out, int count) override;

    bool decoderOpen (bool) override;
    void decoderClose() override;
    bool decode (int position, int frameIndex, bool restart) override;

private:
    int decodePacket (size_t index);

    AvPacketDecoder decoder;
    juce::MemoryBlock magicCookie;
    int largestPacketDuration = 0;
    juce::HeapBlock<uint8_t> packetBuffer;
    size_t packetBufferSize = 0;
    juce::HeapBlock<int32_t> pcmBuffer;
    const int32_t* pcm32 = nullptr;

    JUCE_DECLARE_NON_COPYABLE (FileReadAlac)
};
} // namespace sndxfrm
