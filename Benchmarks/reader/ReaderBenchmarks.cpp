// Reading and conversion speed of the reader library. Compare the paged
// stream against a plain file stream side by side in one run, and the slot
// conversion against real time (frames processed per second of audio) and
// against the same work done in turn on one thread.
// For the whole process against ffmpeg see compare_resampler_with_ffmpeg.sh.

#include "BenchmarkRun.h"
#include "common/AudioFileTools.h"
#include "common/SndxReaderAudioSource.h"
#include "common/reader/FileReader/InputStreams/LocalInputStream.h"
#include "common/reader/FileReader/InputStreams/PageBufferedInputStream.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

namespace
{
// A function-local static makes one folder that every benchmark in this file shares; it is
// destroyed, and so possibly deleted, after main returns.
juce::File benchFolder()
{
    static const bench::ScratchFolder folder ("zento8-reader-bench");
    return folder.root;
}

/** A 100 MB file of pseudo-random bytes (1 MB in a smoke run), made once. */
juce::File bigFile()
{
    const auto file = benchFolder().getChildFile ("100mb.bin");
    const int megabytes = bench::BenchmarkRun::scaled (100, 1);

    // The file is written only on the first call in a run, and later calls find it at the expected
    // size and reuse it. The int64 cast comes before the shift, so 100 << 20 gives 104857600 bytes
    // without overflow.
    if (file.getSize() != (juce::int64) megabytes << 20)
    {
        juce::FileOutputStream out (file);

        // Seeking and truncating empty any existing file, since FileOutputStream opens at the end
        // of it.
        if (out.failedToOpen() || ! out.setPosition (0) || out.truncate().failed())
            bench::failSetUp ("cannot write " + file.getFullPathName());

        // The fixed seed makes the content the same on every run.
        juce::Random random (1);
        juce::HeapBlock<char> block (1 << 20);

        for (int i = 0; i < megabytes; ++i)
        {
            random.fillBitsRandomly (block.get(), 1 << 20);

            if (! out.write (block.get(), 1 << 20))
                bench::failSetUp ("cannot write " + file.getFullPathName());
        }

        // The status is checked after the flush, so an error that only appears when the buffered
        // tail is written still fails the set-up.
        out.flush();

        if (out.getStatus().failed())
            bench::failSetUp ("cannot write " + file.getFullPathName());
    }

    return file;
}

/** Three minutes of 44.1 kHz stereo 16-bit audio in the format (five seconds
    in a smoke run), made once. */
juce::File threeMinutes (juce::AudioFormat& format, const char* name)
{
    const auto file = benchFolder().getChildFile (name);

    // Only existence is checked here. The folder starts empty in each process, so the first call
    // writes the file and later calls reuse it.
    if (! file.existsAsFile())
    {
        auto stream = file.createOutputStream();

        if (stream == nullptr)
            bench::failSetUp ("cannot write " + file.getFullPathName());

        // Stereo, 16-bit, 44.1 kHz. The writer takes the raw stream pointer, which is released
        // from the unique_ptr only once the writer exists.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 44100.0, 2, 16, {}, 0));

        if (writer == nullptr)
            bench::failSetUp ("no writer for " + file.getFullPathName());

        stream.release(); // the writer owns it now
        juce::AudioBuffer<float> buffer (2, 44100);

        for (int second = 0; second < bench::BenchmarkRun::scaled (180, 5); ++second)
        {
            for (int i = 0; i < 44100; ++i)
            {
                // Time runs on across the one-second buffers, so each tone stays continuous at
                // block edges: frame 0 of second 2 is at t = 2.0 s.
                const auto t = (double) (second * 44100 + i) / 44100.0;
                // The left channel carries 440 Hz at 0.5 and the right channel 997 Hz at 0.3, so
                // the two channels differ.
                buffer.setSample (0, i, (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t)));
                buffer.setSample (1, i, (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * t)));
            }

            if (! writer->writeFromAudioSampleBuffer (buffer, 0, 44100))
                bench::failSetUp ("cannot write " + file.getFullPathName());
        }
    }

    return file;
}

juce::int64 readAll (juce::InputStream& stream, int chunk)
{
    juce::HeapBlock<char> buffer ((size_t) chunk);
    juce::int64 total = 0;

    // Reads until the stream returns zero or a negative count. The chunk is the benchmark
    // argument, 3072 or 65536 bytes per call.
    for (;;)
    {
        const auto n = stream.read (buffer.get(), chunk);

        if (n <= 0)
            break;

        total += n;
    }

    benchmark::DoNotOptimize (total);
    return total;
}

void BM_PlainFileStream (benchmark::State& state)
{
    const auto file = bigFile();

    juce::int64 bytes = 0;

    for (auto _ : state)
    {
        // A new stream on each iteration, so every pass starts at the beginning and the open is
        // timed too.
        juce::FileInputStream stream (file);
        bytes += readAll (stream, (int) state.range (0));
    }

    state.SetBytesProcessed (bytes);
}

void BM_PageBufferedStream (benchmark::State& state)
{
    const auto file = bigFile();

    juce::int64 bytes = 0;

    for (auto _ : state)
    {
        // The local stream is opened and wrapped inside the timed loop, just as the plain stream
        // is opened once per iteration.
        auto* local = new sndxfrm::LocalInputStream (file.getFullPathName());
        local->open();
        sndxfrm::PageBufferedInputStream stream (local, 12288, 50, 50, true);
        bytes += readAll (stream, (int) state.range (0));
    }

    state.SetBytesProcessed (bytes);
}

void convertBenchmark (benchmark::State& state, const juce::File& source)
{
    const auto destination = benchFolder().getChildFile ("slot.wav");
    juce::int64 frames = 0;

    for (auto _ : state)
    {
        common::AudioFileTools::SourceProfile profile;
        auto reader = common::AudioFileTools::tryToOpenFile (source, &profile);
        // Always targets 96 kHz, 24-bit stereo WAV, writing to the same slot.wav on each
        // iteration.
        const auto result = common::AudioFileTools::convertTo2chWav (reader.get(), destination, 96000.0, 24, nullptr);

        // SkipWithError marks the run as failed, and the main program counts it.
        if (result.failed())
            state.SkipWithError (result.getErrorMessage().toRawUTF8());

        // The source is 44.1 kHz, so dividing the frames by 44100 gives seconds of audio, and
        // kIsRate divides those by the elapsed time: 180 s converted in 2 s reports 90.
        frames += profile.length;
    }

    // Multiple of real time: seconds of audio converted per second.
    state.counters["xRealTime"] = benchmark::Counter ((double) frames / 44100.0, benchmark::Counter::kIsRate);
    // The output is removed after the loop, so the next benchmark starts without it.
    destination.deleteFile();
}

/** Decoding, resampling and writing in turn on one thread, block by block:
    the conversion as it would be without its worker threads. */
void convertOnOneThread (sndxfrm::AbstractReader& reader, const juce::File& destination)
{
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (destination, 16384);
    stream->setPosition (0);
    stream->truncate();
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.release(), 96000.0, 2, 24, {}, 0));
    common::AudioFileToolsImpl::SndxReaderAudioSource readerSource (&reader);
    // The ratio is the source rate over the output rate: a 44.1 kHz source gives 0.459375 input
    // frames per output frame.
    const auto ratio = reader.getSampleRate() / 96000.0;
    juce::ResamplingAudioSource resampler (&readerSource, false, 2);
    resampler.setResamplingRatio (ratio);
    resampler.prepareToPlay (8208, 96000.0);
    juce::AudioBuffer<float> buffer (2, 8192);
    // The output length is rounded to the nearest frame: 7938000 source frames at a ratio of
    // 0.459375 give 17280000 output frames, exactly 180 s at 96 kHz.
    const auto outputLength = (juce::int64) (reader.getLength() / ratio + 0.5);

    for (juce::int64 written = 0; written < outputLength;)
    {
        // The last block is cut to the frames still owed, so the file ends at outputLength.
        const auto n = (int) juce::jmin ((juce::int64) 8192, outputLength - written);
        resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, n));
        writer->writeFromAudioSampleBuffer (buffer, 0, n);
        written += n;
    }

    resampler.releaseResources();
}

void BM_ConvertWav3MinutesOnOneThread (benchmark::State& state)
{
    juce::WavAudioFormat wav;
    const auto source = threeMinutes (wav, "3min.wav");
    const auto destination = benchFolder().getChildFile ("slot.wav");
    juce::int64 frames = 0;

    for (auto _ : state)
    {
        common::AudioFileTools::SourceProfile profile;
        auto reader = common::AudioFileTools::tryToOpenFile (source, &profile);

        // Unlike convertBenchmark, a source that does not open ends this benchmark at once.
        if (reader == nullptr)
            return state.SkipWithError ("the source does not open");

        convertOnOneThread (*reader->get(), destination);
        frames += profile.length;
    }

    state.counters["xRealTime"] = benchmark::Counter ((double) frames / 44100.0, benchmark::Counter::kIsRate);
    destination.deleteFile();
}

void BM_ConvertWav3Minutes (benchmark::State& state)
{
    juce::WavAudioFormat wav;
    convertBenchmark (state, threeMinutes (wav, "3min.wav"));
}

void BM_ConvertFlac3Minutes (benchmark::State& state)
{
    juce::FlacAudioFormat flac;
    convertBenchmark (state, threeMinutes (flac, "3min.flac"));
}
} // namespace

// Both stream benchmarks take the same two chunk sizes, so their rows compare directly. Real time
// is measured so that time spent waiting on the disk counts.
BENCHMARK (BM_PlainFileStream)->Arg (3072)->Arg (65536)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_PageBufferedStream)->Arg (3072)->Arg (65536)->Unit (benchmark::kMillisecond)->UseRealTime();
// This benchmark and the one-thread benchmark after it convert the same file, which sets the
// conversion's worker threads against the same work done in turn.
BENCHMARK (BM_ConvertWav3Minutes)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ConvertWav3MinutesOnOneThread)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ConvertFlac3Minutes)->Unit (benchmark::kMillisecond)->UseRealTime();
