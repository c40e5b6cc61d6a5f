#pragma once

#include <juce_core/juce_core.h>

namespace sndxfrm
{
/** One output sample frame: left then right, nominal full scale -1.0 to +1.0. */
struct Float2
{
    float left = 0.0f;
    float right = 0.0f;
};

/** Observer a reader may be given; no reader currently reports anything to it. */
class FileReadCallback
{
public:
    virtual ~FileReadCallback() = default;
};

/** A decoder that turns one audio file into stereo float frames with random
    access by sample position.

    Every reader delivers exactly two channels: left from the source's first
    channel, right from its last one, so mono gives the same value on both sides.
    Reads never fail towards the caller: anything that cannot be delivered is
    silence.
*/
class AbstractReader
{
public:
    virtual ~AbstractReader() = default;

    /** Opens the file and analyses its format; true when the reader is ready. */
    virtual bool fileOpen (const juce::String& path) = 0;

    /** Releases the stream; the reader can be opened again afterwards. */
    virtual void fileClose() = 0;

    /** Fills count frames starting at the sample frame at position. */
    virtual void fileRead (int position, Float2* out, int count) = 0;

    /** Percentage of the file held in memory, or -1 when the stream cannot tell. */
    virtual int getBufferedRate() { return -1; }

    /** Parses the format from the open stream. */
    virtual bool analyze() { return false; }

    virtual int getLength() const = 0;
    virtual int getSampleRate() const = 0;
    virtual int getFileSampleRate() const = 0;
    virtual int getBitSize() const = 0;
    virtual int getBitRate() const = 0;
    virtual int getChannelNum() const = 0;

    virtual void registerCallback (FileReadCallback*) {}
};
} // namespace sndxfrm
