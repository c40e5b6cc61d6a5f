#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace bench
{
/** How this run of the benchmark program was asked to run.

    A smoke run (`--smoke`) only proves that every benchmark sets up, runs and
    ends: each one makes a small version of its data (seconds instead of
    minutes, hundreds of files instead of thousands), so that the sanitizer
    build of the tests can run them all in a few minutes. Its figures mean
    nothing.
*/
class BenchmarkRun
{
public:
    /** Takes the program's own options out of the arguments, before the
        benchmark library sees them. */
    static void takeOwnArguments (int& argc, char** argv);

    static bool isSmoke() noexcept { return smoke; }

    /** The full size, or the small one in a smoke run. */
    template <typename T>
    static T scaled (T full, T smokeSize) noexcept
    {
        return smoke ? smokeSize : full;
    }

private:
    static inline bool smoke = false;
};

/** A new, empty folder for one benchmark's data.

    It lies in the folder named by ZENTO_BENCH_DATA_DIR when that is set
    (scripts/bench points the compare scripts there), otherwise under a name of
    its own in the temporary folder, so that two runs never share or reuse a
    half-written file. It is deleted at the end unless ZENTO_BENCH_KEEP_DATA is
    set.
*/
class ScratchFolder
{
public:
    explicit ScratchFolder (const juce::String& name);
    ~ScratchFolder();

    const juce::File root;

private:
    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};

/** Fails the set-up loudly: the benchmark program reports it and exits with an error. */
[[noreturn]] void failSetUp (const juce::String& what);

/** A WAV writer on a new file, or a set-up failure when the file cannot be made. */
std::unique_ptr<juce::AudioFormatWriter> createWavWriter (const juce::File& file, double sampleRate, int numChannels, int bitsPerSample);

/** Writes the buffer into a new WAV file; a failed write fails the set-up. */
juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, int bitsPerSample);
} // namespace bench
