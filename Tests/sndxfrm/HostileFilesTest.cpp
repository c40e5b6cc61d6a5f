#include "sndxfrm/AudioTestFiles.h"
#include "support/TestHelpers.h"

#include "common/reader/AudioReaderFactory.h"

#include <gtest/gtest.h>

#include <random>

using namespace test::audio;

namespace
{
juce::MemoryBlock truncated (const juce::MemoryBlock& data, size_t size)
{
    return juce::MemoryBlock (data.getData(), juce::jmin (size, data.getSize()));
}

juce::MemoryBlock randomBytes (size_t size, unsigned seed, const std::string& prefix = {})
{
    std::mt19937 random (seed);
    juce::MemoryBlock data (size);

    for (size_t i = 0; i < size; ++i)
        data[i] = (char) (random() & 0xff);

    data.copyFrom (prefix.data(), 0, juce::jmin (size, prefix.size()));

    return data;
}

juce::MemoryBlock patched (juce::MemoryBlock data, size_t offset, juce::uint32 value, bool bigEndian = false)
{
    for (int i = 0; i < 4; ++i)
        data[offset + (size_t) i] = (char) ((value >> (8 * (bigEndian ? 3 - i : i))) & 0xff);

    return data;
}

juce::MemoryBlock flacBytes()
{
    test::ScopedTempDir dir;
    juce::FlacAudioFormat flac;
    const auto file = dir / "x.flac";
    writeWithFormat (flac, file, 44100.0, 2, 16, 10000);
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}
} // namespace

// Files that lie about themselves: every one must give a null reader or a
// reader that delivers bounded audio or silence, without crashing, hanging or
// allocating what the header claims.
TEST (HostileFiles, FailCleanly)
{
    const auto wav = makeWav ({ 1, 2, 44100, 16, 256 });
    const auto aiff = makeAiff ({ false, "NONE", 2, 44100, 16, 256 });
    const auto flac = flacBytes();
    const auto dataSizeOffset = wav.getSize() - 256 * 4 - 4;
    const auto ssndSizeOffset = aiff.getSize() - 256 * 4 - 12;

    struct Case
    {
        const char* name;
        const char* extension;
        juce::MemoryBlock data;
    };

    const std::vector<Case> cases = {
        { "empty wav", ".wav", {} },
        { "riff only", ".wav", truncated (wav, 8) },
        { "wav cut in fmt", ".wav", truncated (wav, 30) },
        { "wav cut in data", ".wav", truncated (wav, wav.getSize() - 301) },
        { "data claims 2 GB", ".wav", patched (wav, dataSizeOffset, 0x80000000u) },
        { "data claims 4 GB", ".wav", patched (wav, dataSizeOffset, 0xffffffffu) },
        { "fmt claims 4 GB", ".wav", patched (wav, 16, 0xfffffff0u) },
        { "odd fmt size", ".wav", patched (wav, 16, 17) },
        { "zero channels", ".wav", makeWav ({ 1, 0, 44100, 16, 256 }) },
        { "random wav", ".wav", randomBytes (4096, 1) },
        { "random riff", ".wav", randomBytes (4096, 2, std::string ("RIFF\x10\0\0\0WAVEfmt ", 16)) },
        { "empty aiff", ".aif", {} },
        { "aiff cut in COMM", ".aif", truncated (aiff, 24) },
        { "ssnd claims 4 GB", ".aiff", patched (aiff, ssndSizeOffset, 0xffffffffu, true) },
        { "ssnd size below header", ".aiff", patched (aiff, ssndSizeOffset, 4, true) },
        { "comm claims 4 GB", ".aif", patched (aiff, 16, 0xfffffff0u, true) },
        { "zero-filled aiff", ".aif", patched (juce::MemoryBlock (100000, true), 0, 0x464f524du, true) },
        { "random aiff", ".aif", randomBytes (4096, 3, std::string ("FORM\0\0\x10\0AIFFCOMM", 16)) },
        { "infinite rate", ".aif", [&]
          { auto d = aiff; d[28] = (char) 0x7f; d[29] = (char) 0xff; return d; }() },
        { "empty flac", ".flac", {} },
        { "flac header only", ".flac", truncated (flac, 42) },
        { "flac cut", ".flac", truncated (flac, flac.getSize() / 2) },
        { "flac with garbage frames", ".flac", [&]
          { auto d = flac; auto r = randomBytes (d.getSize() - 200, 4); d.copyFrom (r.getData(), 200, r.getSize()); return d; }() },
        { "random flac", ".flac", randomBytes (8192, 5, "fLaC") },
    };

    test::ScopedTempDir dir;
    sndxfrm::AudioReaderFactory factory;
    factory.addDefaultFactories();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = dir / (juce::String ("hostile") + c.extension);
        ASSERT_TRUE (writeFile (file, c.data));

        std::unique_ptr<sndxfrm::AbstractReader> reader (factory.createReaderFor (file.getFullPathName(), true));

        if (reader == nullptr)
            continue;

        // An uncompressed file cannot hold more audio than its bytes.
        if (! juce::String (c.extension).endsWith ("flac"))
        {
            EXPECT_LE ((juce::int64) reader->getLength(), (juce::int64) c.data.getSize() * 8) << reader->getLength();
        }

        std::vector<sndxfrm::Float2> out (4096);

        for (const int position : { 0, 100, reader->getLength() - 10, reader->getLength() + 100, 1 << 30 })
        {
            reader->fileRead (position, out.data(), (int) out.size());

            for (const auto& frame : out)
                ASSERT_TRUE (std::isfinite (frame.left) && std::isfinite (frame.right));
        }
    }
}
