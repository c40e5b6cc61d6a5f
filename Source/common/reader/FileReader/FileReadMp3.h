#pragma once

#include "common/reader/FileReader/FileReaderDec.h"
#include "common/reader/FileReader/Mp3FrameAnalyzer.h"
#include "common/reader/Mpg123DynamicLibraryHandle.h"

namespace sndxfrm
{
/** Reads MPEG audio (".mp3"): maps the frames itself and decodes them one by
    one with libmpg123, loaded at run time. A Xing, Info or VBRI header frame
    is delivered as one frame of silence.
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

    void updateLength (long long fileSize) override;
    bool updateMap() override;

    /** Samples at the start that belong to a header frame (0 without one). */
    int getAudioStart() const noexcept { return info.audioStart; }
    bool isVariableBitRate() const noexcept { return info.isVbr; }

private:
    static constexpr int inputBufferSize = 8192;
    static constexpr int silenceBytes = 4608;

    /** Feeds frame index to the decoder and decodes; see decode. */
    int feedAndDecode (size_t index, const int16_t*& output, size_t& bytes);

    const bool hasLibrary;
    const Mpg123DynamicLibraryHandle::Functions mpg;
    mpg123_handle* handle = nullptr;
    juce::HeapBlock<uint8_t> inputBuffer;
    juce::HeapBlock<int16_t> silence;
    Mp3FrameAnalyzer info;
    int decoderLag = 0;

    JUCE_DECLARE_NON_COPYABLE (FileReadMp3)
};
} // namespace sndxfrm
