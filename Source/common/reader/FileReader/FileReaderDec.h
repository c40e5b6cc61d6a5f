#pragma once

#include "common/reader/FileReader/FileReader.h"

namespace sndxfrm
{
template <typename Sample>
class MappedPacketDecoder;

/** Base of the readers that decode compressed frames on demand.

    The shared read loop (fileRead) continues in the frame already decoded while
    reads are sequential; a jump elsewhere costs a binary search of the frame
    map and a restart of the decoder a few frames ahead of the target.

    Contract of decode (position, frameIndex, restart), implemented per format:
    - with restart set, reset the decoder and decode the frames from frameIndex
      up to and including currentFrame (the frame that holds position);
    - with restart clear, decode frame currentFrame (frameIndex == currentFrame);
    - leave that frame's PCM in pcm / pcmValidCount (interleaved float values,
      channelNum per frame) with pcmReadIndex at the value of position's sample
      (negative: leading values still to be dropped), advance currentFrame by
      one and return whether PCM is available.
*/
class AbstractFileReadDec : public FileReader
{
public:
    explicit AbstractFileReadDec (EnBufferType bufferType = pageBuffered);
    ~AbstractFileReadDec() override;

    using FileReader::fileOpen;

    void fileRead (int position, Float2* out, int count) override;

    virtual bool decoderOpen (bool) { return true; }
    virtual void decoderClose() {}
    virtual bool decode (int position, int frameIndex, bool restart) = 0;

    /** Frames decoded ahead of a seek target to let the decoder settle. */
    virtual int getApproachFrameNum() { return 10; }

protected:
    /** Forgets the decoding state, so the next read seeks afresh. */
    void resetReadState() noexcept;

    /** The read loop of fileRead over decoded PCM of either width: samples is
        the reader's pointer to the current frame's PCM (decode moves it on),
        preRoll the frames decoded ahead of a seek target. */
    template <typename Sample>
    void readDecodedFrames (int position, Float2* out, int count, const Sample* const& samples, int preRoll);

    /** decode for the readers whose packets each decode on their own through
        packets (AAC, Apple Lossless); follows the contract above and points
        samples at the packet's PCM. */
    template <typename Sample>
    bool decodePackets (MappedPacketDecoder<Sample>& packets, const Sample*& samples, int position, int frameIndex, bool restart);

    /** Makes decoded frame `leading` position 0 and ends the stream `total`
        frames later (or where the decoded frames end, whichever comes first;
        a negative total: no limit). The map's positions move with it, so the
        frames before position 0 (an encoder's priming) are still decoded as
        pre-roll but never delivered, and seeking stays sample-accurate. */
    void trimDecodedFrames (juce::int64 leading, juce::int64 total);

    /** Frames of pre-roll before a seek target. */
    static constexpr int preRollFrames = 5;

    int32_t lastReadEnd = -1;
    int32_t currentFrame = -1;
    const float* pcm = nullptr;
    int32_t pcmReadIndex = 0;
    int32_t pcmValidCount = 0;
    juce::HeapBlock<uint8_t> frameBuffer;
    size_t frameBufferSize = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (AbstractFileReadDec)
};
} // namespace sndxfrm
