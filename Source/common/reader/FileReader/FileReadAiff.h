#pragma once

#include "common/reader/FileReader/AbstractFileReadPcm.h"

namespace sndxfrm
{
/** Uncompressed AIFF and AIFC ("NONE", "twos", "in24", "sowt") at 44100 or
    48000 Hz, one or two channels, 16 or 24 bits. */
class FileReadAiff : public AbstractFileReadPcm
{
public:
    FileReadAiff();
    ~FileReadAiff() override;

    bool analyze() override;

private:
    JUCE_DECLARE_NON_COPYABLE (FileReadAiff)
};
} // namespace sndxfrm
