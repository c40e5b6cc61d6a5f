#pragma once

#include "common/reader/FileReader/FileReader.h"

namespace sndxfrm
{
/** Integer PCM WAV at 44100 or 48000 Hz, one or two channels, 16 or 24 bits.
    Anything else is left to the framework's reader. */
class FileReadWav : public FileReader
{
public:
    FileReadWav();
    ~FileReadWav() override;

    using FileReader::fileOpen;

    bool analyze() override;
    void fileRead (int position, Float2* out, int count) override;

private:
    juce::int64 bytePosition = 0;
    juce::HeapBlock<char> blockBuffer;

    JUCE_DECLARE_NON_COPYABLE (FileReadWav)
};
} // namespace sndxfrm
