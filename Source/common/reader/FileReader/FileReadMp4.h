#pragma once

#include "common/reader/FileReader/AacAudioSpecificConfig.h"
#include "common/reader/FileReader/FileReaderDec.h"
#include "common/reader/FileReader/MappedPacketDecoder.h"
#include "common/reader/FileReader/Mp4Types.h"

namespace sndxfrm
{
/** Reads AAC in ".m4a"/".mp4" files, whole or fragmented: walks the boxes for
    the configuration and the packet map and decodes packet by packet into
    float samples. Gapless: position 0 is the first sample of the audio and
    the length ends with its last, as the edit list (or else the iTunes
    "iTunSMPB" tag) states them; the encoder's priming is decoded as pre-roll
    but never delivered. A file that states neither is delivered whole.
*/
class FileReadMp4 : public AbstractFileReadDec
{
public:
    using AtomInfo = Mp4AtomInfo;

    FileReadMp4();
    ~FileReadMp4() override;

    bool fileOpen (const juce::String& path) override;
    bool fileOpen (juce::InputStream* stream, const juce::String& path, bool ownsStream) override;
    void fileClose() override;

    /** The stream-level step has nothing to check; the work is in analyzeMp4. */
    bool analyze() override { return true; }

    int getFileSampleRate() const override { return fileSampleRate; }

    bool decoderOpen (bool priming) override;
    void decoderClose() override;
    bool decode (int position, int frameIndex, bool restart) override;

    /** Whether the encoder's priming and padding are dropped (the default);
        off, every decoded sample is delivered. Takes effect at the next open. */
    void setPrimingAdjustment (bool shouldAdjust) noexcept { primingAdjustment = shouldAdjust; }

    const std::vector<AtomInfo>& getAtomMapForTesting() const noexcept { return atomMap; }

private:
    static constexpr int packetBufferSize = 2048;

    bool analyzeMp4 (bool priming);
    bool getAtomMap();
    bool getConfig();
    bool getFormat();
    bool getFrameMap();
    bool readAudioSpecificConfig();

    /** Drops packets outside the file and limits their durations; returns
        the frames left, or the largest value when nothing had to change. */
    juce::int64 limitFrameMapToFile();

    /** Limits every packet to the frames one packet decodes to. */
    void limitPacketDurations (int framesPerPacket);

    /** Scales every position of the map by 2 (factor 1) or 1/2 (factor -1). */
    void rescaleFrameMap (int factor);

    /** Drops the priming and padding the file names. */
    void trimToAudio();

    juce::CriticalSection streamLock;
    juce::SpinLock decoderLock;
    MappedPacketDecoder<float> packets;
    std::vector<AtomInfo> atomMap;
    juce::MemoryBlock audioSpecificConfig;
    AacAudioSpecificConfig configInfo;
    int fileSampleRate = 0;
    bool sbrDoubled = false;
    bool primingAdjustment = true;

    JUCE_DECLARE_NON_COPYABLE (FileReadMp4)
};
} // namespace sndxfrm
