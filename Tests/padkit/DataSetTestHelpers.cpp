/*
 * Helpers for the data-set tests: writeWav makes a seeded noise WAV, describeTree fingerprints
 * every file under a folder, and fillSlot writes a WAV into scratch and hands it to a slot in one
 * call.
 */
#include "DataSetTestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_cryptography/juce_cryptography.h>

namespace test
{
juce::File writeWav (const juce::File& file, int numFrames, double sampleRate, int numChannels, int bitsPerSample, int seed)
{
    file.getParentDirectory().createDirectory();
    // Deleted first because a FileOutputStream opened on an existing file writes after its old
    // bytes.
    file.deleteFile();

    juce::AudioBuffer<float> buffer (numChannels, numFrames);
    juce::Random random (seed);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numFrames; ++i)
            buffer.setSample (c, i, random.nextFloat() * 1.6f - 0.8f);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, (unsigned int) numChannels, bitsPerSample, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (buffer, 0, numFrames);

    return file;
}

juce::StringPairArray describeTree (const juce::File& folder)
{
    juce::StringPairArray result;

    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        result.set (f.getRelativePathFrom (folder), juce::MD5 (f).toHexString());

    return result;
}

bool fillSlot (padkit::dataset::PdkSlot& slot, const juce::File& scratch, const juce::String& name, int numFrames, int seed)
{
    // 96 kHz stereo 24-bit gives 6 bytes per frame, which the device tests use to size trimmed
    // data.
    const auto source = writeWav (scratch.getChildFile (name + ".wav"), numFrames, 96000.0, 2, 24, seed);
    return slot.assignAudioFile (source, nullptr, true);
}
} // namespace test
