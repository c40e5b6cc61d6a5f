#include "padkit/dataset/PdkCommon.h"

#include "common/InputFileCheck.h"
#include "common/RealPath.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace padkit::dataset
{
juce::File PdkCommon::getSamplesFolderForBaseFolder (const juce::File& baseFolder)
{
    return baseFolder.getChildFile ("samples");
}

namespace
{
    // Matches "^(.+)\((\d+)\)$" by hand: no regex object to build or share
    // between threads, and the number is range-checked instead of throwing.
    bool splitBracketNumber (const juce::String& base, juce::String& stem, int& number)
    {
        if (! base.endsWithChar (')'))
            return false;

        const auto open = base.lastIndexOfChar ('(');
        const auto digits = base.substring (open + 1, base.length() - 1);

        if (open < 1 || digits.isEmpty() || ! digits.containsOnly ("0123456789"))
            return false;

        // Numbers that do not fit an int are treated as part of the name.
        if (digits.length() > 10 || digits.getLargeIntValue() > std::numeric_limits<int>::max())
            return false;

        stem = base.substring (0, open);
        number = digits.getIntValue();
        return true;
    }
} // namespace

PdkCommon::DecomposedFilename PdkCommon::decomposeFilename (const juce::String& fileName)
{
    DecomposedFilename result;
    const auto dot = fileName.lastIndexOfChar ('.');

    if (dot < 0)
    {
        result.baseName = fileName;
    }
    else
    {
        result.baseName = fileName.substring (0, dot);
        result.extension = fileName.substring (dot);

        if (result.extension == ".")
            result.extension = {};
    }

    juce::String stem;
    int number = -1;

    if (splitBracketNumber (result.baseName, stem, number))
    {
        result.baseName = stem.trim();
        result.bracketNumber = number;
    }

    return result;
}

bool PdkCommon::detectWavFileProps (const juce::File& file, AudioFileProps* props)
{
    // Opening a FIFO in a sample's place would block the data set's loading.
    if (common::InputFileCheck::check (file) != common::InputFileCheck::Problem::none)
        return false;

    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (! stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

    if (reader == nullptr)
        return false;

    if (props != nullptr)
    {
        props->fileSize = file.getSize();
        props->lengthInSamples = reader->lengthInSamples;
        props->sampleRate = reader->sampleRate;
        props->numChannels = reader->numChannels;
    }

    return true;
}

bool PdkCommon::isPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".."
           && ! name.containsAnyOf ("/\\") && ! name.containsChar (0);
}

juce::String PdkCommon::removeControlCharacters (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = (juce::uint32) *p;
        const auto isControl = c < 0x20 || (c >= 0x7f && c < 0xa0);
        const auto isNoName = (c >= 0xd800 && c < 0xe000) || (c & 0xfffe) == 0xfffe || c > 0x10ffff;

        if (! isControl && ! isNoName)
            result += (juce::juce_wchar) c;
    }

    return result;
}

juce::String PdkCommon::makeSafeFileBase (const juce::String& name)
{
    auto base = removeControlCharacters (name).replaceCharacters ("/\\", "__").trim();

    // Room for "(9999).wav" and the hidden temporary name's additions within
    // the usual limit of 255 bytes.
    while (base.getNumBytesAsUTF8() > 200)
        base = base.dropLastCharacters (1);

    base = base.trim();

    if (base.isEmpty() || base == "." || base == "..")
        return "sample";

    return base;
}

void PdkCommon::deleteUnreferencedWavFiles (const juce::File& samplesFolder,
                                            const std::set<juce::File>& referenced)
{
    // Only in the record's own samples folder: when it or its record folder
    // is a link, the files there belong to some other place and are not ours
    // to delete.
    if (! common::RealPath::isRealFolderBelow (samplesFolder, samplesFolder.getParentDirectory().getParentDirectory()))
        return;

    const auto wavFiles = samplesFolder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles,
                                                        false,
                                                        "*.wav",
                                                        juce::File::FollowSymlinks::no);

    for (const auto& wav : wavFiles)
        if (referenced.count (wav) == 0 && common::RealPath::isRegularFile (wav))
            wav.deleteFile();
}
} // namespace padkit::dataset
