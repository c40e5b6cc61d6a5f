#pragma once

#include <juce_core/juce_core.h>

#include <set>

namespace padkit::dataset
{
/** Small helpers shared by the slot, bank, model and collection records. */
class PdkCommon
{
public:
    /** What the data set knows about one slot's WAV file; all zero when unknown. */
    struct AudioFileProps
    {
        juce::int64 fileSize = 0;
        juce::int64 lengthInSamples = 0;
        double sampleRate = 0.0;
        unsigned int numChannels = 0;
    };

    /** A file name split into base, extension (with its dot) and a trailing
        bracket number such as the 2 of "Kick (2).mp3" (-1 when there is none). */
    struct DecomposedFilename
    {
        juce::String baseName;
        juce::String extension;
        int bracketNumber = -1;
    };

    /** The "samples" child folder that holds the WAV files of a base folder. */
    static juce::File getSamplesFolderForBaseFolder (const juce::File& baseFolder);

    static DecomposedFilename decomposeFilename (const juce::String& fileName);

    /** Reads the properties of a WAV file; false (props untouched) when the
        file is not a readable WAV. */
    static bool detectWavFileProps (const juce::File& file, AudioFileProps* props);

    /** True for a plain file name that stays inside the folder it is resolved
        in: no separators, not "." or "..". Names read from JSON files are
        checked with this before they become paths. */
    static bool isPlainFileName (const juce::String& name);

    /** The text without control characters (C0, DEL, C1) and without code
        points that have no place in a name (surrogates, non-characters):
        names are shown on one line and written into file names and JSON. */
    static juce::String removeControlCharacters (const juce::String& text);

    /** A base name for a new file made from any name: control characters
        removed, separators replaced, short enough for a numbered name with an
        extension to stay within the file system's limit; never empty. */
    static juce::String makeSafeFileBase (const juce::String& name);

    /** Deletes every visible "*.wav" regular file directly inside the folder
        that is not in the set of referenced files. Nothing when the folder or
        its parent is a link; a link among the files is never deleted. */
    static void deleteUnreferencedWavFiles (const juce::File& samplesFolder,
                                            const std::set<juce::File>& referenced);

private:
    PdkCommon() = delete;
};
} // namespace padkit::dataset
