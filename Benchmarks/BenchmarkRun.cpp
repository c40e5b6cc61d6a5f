/*
 * Holds the run's options and the set-up helpers shared by the benchmarks. The --smoke flag is
 * pulled out of the arguments before the benchmark library parses them. Scratch folders are placed
 * according to ZENTO_BENCH_DATA_DIR and removed on destruction unless ZENTO_BENCH_KEEP_DATA is
 * set. WAV files are written through a writer that owns its stream. Every failure goes through
 * failSetUp, which throws, so a set-up error reaches the caller as a std::runtime_error instead of
 * leaving a partial data set behind.
 */
#include "BenchmarkRun.h"

#include <stdexcept>

namespace bench
{
// Compacts argv in place: argv[0] stays, each argument other than --smoke moves down to the next
// kept index, and argc shrinks, so the benchmark library never sees --smoke. For example, prog
// --smoke --benchmark_filter=x becomes prog --benchmark_filter=x with argc 2.
void BenchmarkRun::takeOwnArguments (int& argc, char** argv)
{
    int kept = 1;

    for (int i = 1; i < argc; ++i)
    {
        if (juce::String (argv[i]) == "--smoke")
            smoke = true;
        else
            argv[kept++] = argv[i];
    }

    argc = kept;
}

namespace
{
    juce::File scratchParent()
    {
        const auto configured = juce::SystemStats::getEnvironmentVariable ("ZENTO_BENCH_DATA_DIR", {});

        // A relative setting is resolved against the working directory, while getChildFile keeps
        // an absolute one as it is.
        if (configured.isNotEmpty())
            return juce::File::getCurrentWorkingDirectory().getChildFile (configured);

        return juce::File::getSpecialLocation (juce::File::tempDirectory);
    }

    juce::File newScratchFolder (const juce::String& name)
    {
        const auto parent = scratchParent();

        if (! parent.createDirectory())
            failSetUp ("cannot create " + parent.getFullPathName());

        // A named data folder is the caller's to reuse: it starts empty. In the
        // shared temporary folder every run takes a name of its own.
        auto folder = juce::SystemStats::getEnvironmentVariable ("ZENTO_BENCH_DATA_DIR", {}).isNotEmpty()
                          ? parent.getChildFile (name)
                          : parent.getNonexistentChildFile (name + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()), {}, false);

        // A named folder left by an earlier run is removed, so the benchmark starts empty.
        if (folder.exists() && ! folder.deleteRecursively())
            failSetUp ("cannot empty " + folder.getFullPathName());

        if (! folder.createDirectory())
            failSetUp ("cannot create " + folder.getFullPathName());

        return folder;
    }
} // namespace

ScratchFolder::ScratchFolder (const juce::String& name)
    : root (newScratchFolder (name))
{
}

ScratchFolder::~ScratchFolder()
{
    // Only an unset or empty variable deletes the folder; any other value keeps it.
    if (juce::SystemStats::getEnvironmentVariable ("ZENTO_BENCH_KEEP_DATA", {}).isEmpty())
        root.deleteRecursively();
}

void failSetUp (const juce::String& what)
{
    throw std::runtime_error (what.toStdString());
}

std::unique_ptr<juce::AudioFormatWriter> createWavWriter (const juce::File& file, double sampleRate, int numChannels, int bitsPerSample)
{
    auto stream = file.createOutputStream();

    // Seeking to 0 and truncating drop what an existing file held, since createOutputStream opens
    // an existing file at its end.
    if (stream == nullptr || ! stream->setPosition (0) || stream->truncate().failed())
        failSetUp ("cannot write " + file.getFullPathName());

    juce::WavAudioFormat wav;
    // The stream stays in its unique_ptr until the writer exists.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bitsPerSample, {}, 0));

    if (writer == nullptr)
        failSetUp ("no WAV writer for " + file.getFullPathName());

    stream.release(); // the writer owns it now
    return writer;
}

juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, int bitsPerSample)
{
    auto writer = createWavWriter (file, sampleRate, buffer.getNumChannels(), bitsPerSample);

    // The flush is checked as well, so an error that only shows when buffered data reaches the
    // disk also fails the set-up.
    if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()) || ! writer->flush())
        failSetUp ("cannot write " + file.getFullPathName());

    return file;
}
} // namespace bench
