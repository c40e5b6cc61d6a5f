#pragma once

#include "common/reader/FileReader/AbstractFileReadPcm.h"

namespace sndxfrm
{
/** Integer PCM WAV at 44100 or 48000 Hz, one or two channels, 16 or 24 bits.
    Anything else is left to the framework's reader. */
class FileReadWav : public AbstractFileReadPcm
{
public:
    FileReadWav();
    ~FileReadWav() override;

    bool analyze() override;

private:
    JUCE_DECLARE_NON_COPYABLE (FileReadWav)
};
} // namespace sndxfrm
