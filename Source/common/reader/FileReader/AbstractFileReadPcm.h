#pragma once

#include "common/reader/FileReader/FileReader.h"

namespace sndxfrm
{
/** Base of the uncompressed readers (WAV, AIFF): each parses its own
    container in analyze; the sample data is then read the same way, the
    sample's bytes placed in the top of a 32-bit integer and scaled to float,
    so full scale of either width maps to the same range.
*/
class AbstractFileReadPcm : public FileReader
{
public:
    AbstractFileReadPcm();
    ~AbstractFileReadPcm() override;

    void fileRead (int position, Float2* out, int count) override;

    /** Reads numBytes at position; false unless all of them arrive. */
    static bool readAt (juce::InputStream& stream, juce::int64 position, void* dest, int numBytes);

    static constexpr int framesPerBlock = 512;

protected:
    /** Takes the properties of an accepted integer format. */
    void setPcmFormat (int rate, int channels, int bits);

    /** Points the reads at the sample data and sizes the block buffer; the
        length counts the whole frames in dataBytes. Needs the format set. */
    void setSampleData (juce::int64 dataStart, juce::int64 dataBytes);

    juce::int64 bytePosition = 0; // while analysing the chunk walk, then the first sample's offset
    juce::HeapBlock<char> blockBuffer;
    bool bigEndian = false; // the samples' byte order: WAV is little-endian, AIFF big-endian unless "sowt"

private:
    JUCE_DECLARE_NON_COPYABLE (AbstractFileReadPcm)
};
} // namespace sndxfrm
