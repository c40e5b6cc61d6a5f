#pragma once

#include "common/reader/FileReader/FileReaderDec.h"
#include "common/reader/FileReader/Mp3FrameAnalyzer.h"
#include "common/reader/Mpg123DynamicLibraryHandle.h"

namespace sndxfrm
{
/** Reads MPEG audio (".mp3"): maps the frames itself and decodes them one by
    one with libmpg123, loaded at run time, into float samples.

    Gapless: position 0 is the first sample of the audio. A Xing, Info or VBRI
    header frame, the encoder delay and the decoder delay (529 samples) are
    decoded as pre-roll but never delivered, and the length ends where the
    encoder's padding begins. The delay and padding come from the LAME tag
    of the header frame; a file without that tag loses only the decoder
    delay, as with any standard decoder, and keeps whatever delay its
    encoder added.
*/
class FileReadMp3 : public AbstractFileReadDec
{
public:
    using FrameAnalyzer = Mp3FrameAnalyzer;
    static constexpr const int* M1_SRTbl = Mp3FrameAnalyzer::M1_SRTbl;
    static constexpr const int* M2_SRTbl = Mp3FrameAnalyzer::M2_SRTbl;

    FileReadMp3();
    ~FileReadMp3() override;

    void fileClose() override;
    bool analyze() override;
    int getBitRate() const override;

    bool decoderOpen (bool) override;
    void decoderClose() override;
    bool decode (int position, int frameIndex, bool restart) override;
    int getApproachFrameNum() override { return 20; }
    void fileRead (int position, Float2* out, int count) override;

    void updateLength (long long fileSize) override;
    bool updateMap() override;

    /** Decoded samples of the header frame (0 without one); they lie before position 0. */
    int getAudioStart() const noexcept { return info.audioStart; }
    bool isVariableBitRate() const noexcept { return info.isVbr; }

private:
    static constexpr int inputBufferSize = 8192;
    static constexpr int silenceSamples = 2 * 1152;

    /** Delay of the MPEG audio synthesis: the first decoded samples precede
        the first sample the encoder was given. */
    static constexpr int decoderDelay = 529;

    /** Feeds frame index to the decoder and decodes; see decode. */
    int feedAndDecode (size_t index, const float*& output, size_t& bytes);

    /** Moves position 0 to the first sample of the audio and ends the length
        with its last, from the analysis. */
    void trimToAudio();

    bool isHeaderFrame (size_t index) const noexcept;

    const bool hasLibrary;
    const Mpg123DynamicLibraryHandle::Functions mpg;
    mpg123_handle* handle = nullptr;
    juce::HeapBlock<uint8_t> inputBuffer;
    juce::HeapBlock<float> silence;
    Mp3FrameAnalyzer info;
    int decoderLag = 0;
    juce::int64 leadingFrames = 0; // decoded frames before position 0

    JUCE_DECLARE_NON_COPYABLE (FileReadMp3)
};
} // namespace sndxfrm
