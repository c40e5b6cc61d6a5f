#pragma once

#include "common/reader/FileReader/FileReader.h"

namespace sndxfrm
{
/** Uncompressed AIFF and AIFC ("NONE", "twos", "in24", "sowt") at 44100 or
    48000 Hz, one or two channels, 16 or 24 bits. */
class FileReadAiff : public FileReader
{
public:
    FileReadAiff();
    ~FileReadAiff() override;

    using FileReader::fileOpen;

    bool analyze() override;
    void fileRead (int position, Float2* out, int count) override;

private:
    juce::int64 bytePosition = 0;
    juce::HeapBlock<char> blockBuffer;
    bool bigEndian = true;

    JUCE_DECLARE_NON_COPYABLE (FileReadAiff)
};
} // namespace sndxfrm
