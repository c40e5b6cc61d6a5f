#pragma once

#include "common/reader/FileReader/Mp4Types.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace sndxfrm
{
/** Where the audio of an MP4 file's first track begins and how long it is,
    as the file states it. Encoders put priming samples before the audio and
    pad the last packet; a gapless reader drops both. The edit list ("elst":
    media time and duration) is taken first, else the iTunes "iTunSMPB" tag
    (priming, padding, original length). Values are in the track's media
    timescale.
*/
class Mp4PrimingInfo
{
public:
    enum class Source
    {
        none,
        editList,
        iTunSmpb
    };

    /** Reads the boxes recorded in map: the first "trak" with its "elst",
        "mvhd", "mdhd" and "udta". Any box may be missing. */
    static Mp4PrimingInfo read (juce::InputStream& stream, const std::vector<Mp4AtomInfo>& map);

    /** Parses the text of an "iTunSMPB" tag; false when it is not one. */
    bool parseSmpbText (const juce::String& text);

    /** Decoded frames to drop in front, and the frames of audio after them
        (-1: all that follow), for a track that decodes to decodedFrames
        frames at outputRate. */
    struct Trim
    {
        juce::int64 leading = 0;
        juce::int64 total = -1;
    };

    Trim getTrim (juce::int64 decodedFrames, int outputRate) const noexcept;

    Source source = Source::none;
    juce::int64 priming = 0;           // samples before the audio
    juce::int64 duration = -1;         // samples of audio, or -1 when the file does not say
    juce::int64 durationTolerance = 0; // how coarsely the file could state the duration
    juce::int64 timescale = 0;         // of the track's media ("mdhd")

private:
    bool readEditList (juce::InputStream& stream, const std::vector<Mp4AtomInfo>& map);
    bool readSmpbTag (juce::InputStream& stream, const std::vector<Mp4AtomInfo>& map);
};
} // namespace sndxfrm
