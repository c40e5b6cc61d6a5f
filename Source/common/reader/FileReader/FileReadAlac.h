#pragma once

#include "common/reader/FileReader/FileReaderDec.h"
#include "common/reader/FileReader/MappedPacketDecoder.h"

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
    MappedPacketDecoder<int32_t> packets;
    juce::MemoryBlock magicCookie;
    int largestPacketDuration = 0;
    const int32_t* pcm32 = nullptr; // the current packet's PCM, each sample in the top bits

    JUCE_DECLARE_NON_COPYABLE (FileReadAlac)
};
} // namespace sndxfrm
