/*
 * Measures how fast the compressed-format readers decode the committed fixture files. Each reader
 * type runs through one of two templates: a full sequential decode, reported as a multiple of real
 * time, or a read of 512 frames at a random position, timed per read. The thin non-template
 * wrappers give BENCHMARK_CAPTURE a plain function for each reader, and each reader and fixture
 * pair is registered under its own name with the fixture's file name as the captured argument. A
 * fixture that does not open skips its benchmark with an error, which marks that run as failed.
 */
#include "common/reader/FileReader/FileReadAac.h"
#include "common/reader/FileReader/FileReadAlac.h"
#include "common/reader/FileReader/FileReadMp3.h"
#include "common/reader/FileReader/FileReadMp4.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
juce::File compressedFixture (const char* name)
{
    // The committed test fixtures; the build passes their absolute path.
    return juce::File (ZENTO_FIXTURES_DIR).getChildFile ("compressed").getChildFile (name);
}

/** Decodes the whole file in blocks of 4096 frames per iteration; the
    "x_realtime" counter is seconds of audio decoded per second. */
template <typename Reader>
void decodeWholeFile (benchmark::State& state, const char* name)
{
    Reader reader;
    std::vector<sndxfrm::Float2> block (4096);

    // Opening happens outside the timed loop, so only reading is measured.
    if (! reader.fileOpen (compressedFixture (name).getFullPathName()))
    {
        state.SkipWithError ("fixture does not open");
        return;
    }

    const auto length = reader.getLength();

    for (auto _ : state)
    {
        // The last block is cut to the frames left: a length of 10000 is read as 4096, 4096 and
        // then 1808.
        for (int pos = 0; pos < length; pos += (int) block.size())
            reader.fileRead (pos, block.data(), juce::jmin ((int) block.size(), length - pos));

        // Keeps the compiler from dropping reads whose output is never used.
        benchmark::DoNotOptimize (block.data());
        benchmark::ClobberMemory();
    }

    // kIsRate divides the total seconds of audio by the elapsed time, so 20 s of audio decoded 50
    // times in 10 s reports 100.
    const auto seconds = (double) length / reader.getSampleRate();
    state.counters["x_realtime"] = benchmark::Counter (seconds * (double) state.iterations(), benchmark::Counter::kIsRate);
}

/** Jumps to a random position and reads 512 frames, as the waveform view and
    the preview player do while the user scrubs. */
template <typename Reader>
void seekAndRead (benchmark::State& state, const char* name)
{
    Reader reader;
    std::vector<sndxfrm::Float2> block (512);

    if (! reader.fileOpen (compressedFixture (name).getFullPathName()))
    {
        state.SkipWithError ("fixture does not open");
        return;
    }

    juce::Random random (1);

    for (auto _ : state)
    {
        // The start is drawn from [0, length - 512), so a full block fits before the end. jmax
        // keeps the bound at least 1 for files shorter than 512 frames, where every read starts at
        // 0. The fixed seed gives the same positions on every run.
        reader.fileRead (random.nextInt (juce::jmax (1, reader.getLength() - 512)), block.data(), (int) block.size());
        benchmark::DoNotOptimize (block.data());
    }
}
} // namespace

// Each wrapper fixes the reader type, so the templates are instantiated once per format.
void decodeMp3 (benchmark::State& state, const char* name) { decodeWholeFile<sndxfrm::FileReadMp3> (state, name); }
void decodeMp4 (benchmark::State& state, const char* name) { decodeWholeFile<sndxfrm::FileReadMp4> (state, name); }
void decodeAdts (benchmark::State& state, const char* name) { decodeWholeFile<sndxfrm::FileReadAac> (state, name); }
void decodeAlac (benchmark::State& state, const char* name) { decodeWholeFile<sndxfrm::FileReadAlac> (state, name); }
void seekMp3 (benchmark::State& state, const char* name) { seekAndRead<sndxfrm::FileReadMp3> (state, name); }
void seekMp4 (benchmark::State& state, const char* name) { seekAndRead<sndxfrm::FileReadMp4> (state, name); }
void seekAlac (benchmark::State& state, const char* name) { seekAndRead<sndxfrm::FileReadAlac> (state, name); }

// Whole-file decodes report milliseconds; the seek benchmarks below report microseconds per block
// read.
BENCHMARK_CAPTURE (decodeMp3, cbr128_44k_stereo, "mp3_cbr128_44k_stereo.mp3")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decodeMp3, vbr_44k_stereo, "mp3_vbr_44k_stereo.mp3")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decodeMp4, aac_44k_stereo, "aac_lc_44k_stereo.m4a")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decodeAdts, aac_44k_stereo, "aac_lc_44k_stereo.aac")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decodeAlac, alac_16_44k_stereo, "alac_16_44k_stereo.m4a")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decodeAlac, alac_24_48k_mono, "alac_24_48k_mono.m4a")->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (seekMp3, cbr128_44k_stereo, "mp3_cbr128_44k_stereo.mp3")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (seekMp4, aac_44k_stereo, "aac_lc_44k_stereo.m4a")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (seekAlac, alac_16_44k_stereo, "alac_16_44k_stereo.m4a")->Unit (benchmark::kMicrosecond);
