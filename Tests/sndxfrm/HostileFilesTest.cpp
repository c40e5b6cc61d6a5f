/*
 * Feeds the reader factory files that misstate their own sizes, rates, channel counts or frame
 * counts, and checks that any reader it returns reports a bounded length and reads only finite
 * samples. The helpers build each variant from generated WAV, AIFF and FLAC bytes or from fixture
 * files, in four ways: cutting them short, overwriting 16- or 32-bit fields at fixed offsets,
 * filling them with seeded random bytes behind a format's prefix, or rewriting MP4 durations. Each
 * case is written to a temp file with its extension, because the factory chooses by path, and a
 * refused file counts as a pass. A second test checks that an inflated or truncated FLAC ends its
 * length at the last frame it really holds and reads every earlier frame exactly as the intact
 * file does.
 */
#include "sndxfrm/AudioTestFiles.h"
#include "sndxfrm/Mp3Mp4Fixtures.h"
#include "support/TestHelpers.h"

#include "common/reader/AudioReaderFactory.h"

#include <gtest/gtest.h>

#include <random>

using namespace test::audio;

namespace
{
// Copies at most size bytes, so a size past the end gives a full copy instead of reading beyond
// the block.
juce::MemoryBlock truncated (const juce::MemoryBlock& data, size_t size)
{
    return juce::MemoryBlock (data.getData(), juce::jmin (size, data.getSize()));
}

// The mt19937 is seeded per case, so every run builds the same bytes and a failing case can be
// reproduced.
juce::MemoryBlock randomBytes (size_t size, unsigned seed, const std::string& prefix = {})
{
    std::mt19937 random (seed);
    juce::MemoryBlock data (size);

    for (size_t i = 0; i < size; ++i)
        data[i] = (char) (random() & 0xff);

    // The prefix overwrites the first bytes, cut to size if it is longer. Callers pass std::string
    // with an explicit length so that embedded NUL bytes survive.
    data.copyFrom (prefix.data(), 0, juce::jmin (size, prefix.size()));

    return data;
}

// The block is taken by value, so the source stays untouched. The value is written little-endian
// by default, as RIFF fields are, or big-endian on request: 0x80000000 becomes 00 00 00 80 or 80
// 00 00 00. The offset must leave four bytes in range.
juce::MemoryBlock patched (juce::MemoryBlock data, size_t offset, juce::uint32 value, bool bigEndian = false)
{
    for (int i = 0; i < 4; ++i)
        data[offset + (size_t) i] = (char) ((value >> (8 * (bigEndian ? 3 - i : i))) & 0xff);

    return data;
}

// Always big-endian, and only the low 16 bits of value are kept.
juce::MemoryBlock patched16 (juce::MemoryBlock data, size_t offset, int value)
{
    data[offset] = (char) ((value >> 8) & 0xff);
    data[offset + 1] = (char) (value & 0xff);
    return data;
}

juce::MemoryBlock fixtureBytes (const char* folder, const char* name)
{
    juce::MemoryBlock data;
    juce::File (ZENTO_TEST_FIXTURES_DIR).getChildFile (folder).getChildFile (name).loadFileAsData (data);
    return data;
}

/** Sets the 32-bit duration of every "mvhd", "tkhd" and "mdhd" box (version 0). */
juce::MemoryBlock withMp4Durations (juce::MemoryBlock data, juce::uint32 duration)
{
    // This is a byte-by-byte search for the type names rather than a walk over boxes, so a match
    // inside any payload is patched as well.
    const auto* bytes = static_cast<const char*> (data.getData());

    // Stopping 32 bytes short keeps the furthest write, at i + 24, within the block. The duration
    // follows the type, version/flags, creation time, modification time and timescale (20 bytes)
    // in "mvhd" and "mdhd", and it follows the track ID and a reserved word (24 bytes) in "tkhd".
    for (size_t i = 0; i + 32 < data.getSize(); ++i)
    {
        if (std::memcmp (bytes + i, "mvhd", 4) == 0 || std::memcmp (bytes + i, "mdhd", 4) == 0)
            data = patched (data, i + 20, duration, true);
        else if (std::memcmp (bytes + i, "tkhd", 4) == 0)
            data = patched (data, i + 24, duration, true);

        // patched returns a new block, so the pointer is taken again after every step; otherwise
        // it would point into the replaced buffer.
        bytes = static_cast<const char*> (data.getData());
    }

    return data;
}

/** A FLAC stream header (STREAMINFO only) claiming the given frames. */
juce::MemoryBlock flacHeaderOnly (juce::uint64 totalFrames)
{
    // The block header byte 0x80 marks the last metadata block, of type STREAMINFO, with a 24-bit
    // length of 34. The block sizes follow, then the minimum and maximum frame sizes, which are
    // left at zero. With the 4-byte tag this gives 42 bytes in total.
    Bytes b;
    b.tag ("fLaC").byte (0x80).byte (0).byte (0).byte (34);
    b.u16be (4096).u16be (4096).byte (0).byte (0).byte (0).byte (0).byte (0).byte (0);
    // 20 bits rate (44100), 3 bits channels-1 (1), 5 bits bits-1 (15), 36 bits total frames.
    const juce::uint64 packed = ((juce::uint64) 44100 << 44) | ((juce::uint64) 1 << 41) | ((juce::uint64) 15 << 36) | (totalFrames & 0xfffffffffull);

    // The packed field goes out most significant byte first, so the 20-bit rate lands in the top
    // bits, where a FLAC parser reads it.
    for (int i = 7; i >= 0; --i)
        b.byte ((int) ((packed >> (8 * i)) & 0xff));

    b.zeros (16); // MD5
    return b.block();
}

// Encodes 10000 frames of 16-bit stereo at 44.1 kHz with JUCE's FLAC writer into a directory that
// is removed on return, so the cases can mutate a real stream.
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
    // The data size field sits just before the 256 stereo 16-bit frames (1024 bytes) that end the
    // file, which holds when "data" is the last chunk.
    const auto dataSizeOffset = wav.getSize() - 256 * 4 - 4;
    // In SSND the size is followed by the offset and block-size words, so it sits 12 bytes before
    // the samples.
    const auto ssndSizeOffset = aiff.getSize() - 256 * 4 - 12;

    struct Case
    {
        const char* name;
        const char* extension;
        juce::MemoryBlock data;
    };

    // WAV offset 16 is the "fmt " chunk size, and offset 40 is the data size in a 44-byte header.
    // In AIFF, offset 16 is the COMM size, 20 the channel count, 26 the sample size and 28 the
    // start of the 80-bit rate; putting 0x7fff in the rate's exponent makes it infinite.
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
        { "aiff sample size 0", ".aif", patched16 (aiff, 26, 0) },
        { "aiff 32767 channels of 24 bits", ".aiff", patched16 (patched16 (aiff, 20, 32767), 26, 24) },
        { "aifc float sample size 0", ".aif", patched16 (makeAiff ({ true, "fl32", 2, 44100, 16, 256 }), 26, 0) },
        { "wav channel mask 0x80000000", ".wav", makeExtensibleWav (2, 0x80000000u, { 1000, -1000 }, 256) },
        { "wav mask with more bits than channels", ".wav", makeExtensibleWav (1, 0x3u, { 1000 }, 256) },
        { "44-byte wav claims 4 GB", ".wav", patched (makeWav ({ 1, 2, 44100, 16, 0 }), 40, 0xfffffff0u) },
        { "44-byte 96 kHz wav claims 4 GB", ".wav", patched (makeWav ({ 1, 2, 96000, 16, 0 }), 40, 0xfffffff0u) },
        { "96 kHz wav claims 4 GB", ".wav", patched (makeWav ({ 1, 2, 96000, 24, 256 }), 40, 0xfffffff0u) },
        { "255 channels", ".wav", makeWav ({ 1, 255, 44100, 16, 16 }) },
        { "absurd rate, 3 channels", ".wav", makeWav ({ 1, 3, 0xffffffffu, 16, 256 }) },
        { "zero rate, 6 channels", ".wav", makeWav ({ 1, 6, 0, 16, 256 }) },
        { "zero channels, extensible", ".wav", makeExtensibleWav (0, 0, {}, 0) },
        { "42-byte flac claims 2^36 frames", ".flac", flacHeaderOnly (0xfffffffffull) },
        { "42-byte flac claims 2^31 frames", ".flac", flacHeaderOnly (0x80000000ull) },
        { "alac 96 kHz claims 2^32 ticks", ".m4a", withMp4Durations (fixtureBytes ("compressed", "alac_24_96k_mono.m4a"), 0xffffffffu) },
        { "aac 5.1 claims 2^32 ticks", ".m4a", withMp4Durations (fixtureBytes ("compressed", "aac_lc_48k_5_1.m4a"), 0xffffffffu) },
        { "fragmented m4a cut", ".m4a", truncated (fixtureBytes ("compressed", "aac_lc_44k_stereo_fragmented.m4a"), 5000) },
        { "alac 96 kHz cut", ".m4a", truncated (fixtureBytes ("compressed", "alac_24_96k_mono.m4a"), 9000) },
        { "opus cut", ".opus", truncated (fixtureBytes ("system", "opus_48k_stereo.opus"), 5000) },
        { "vorbis cut", ".oga", truncated (fixtureBytes ("system", "vorbis_44k_stereo.oga"), 3000) },
        { "vorbis headers only", ".ogg", truncated (fixtureBytes ("system", "vorbis_44k_stereo.oga"), 400) },
        { "random ogg", ".ogg", randomBytes (8192, 6, "OggS") },
        { "random opus", ".opus", randomBytes (8192, 7, "OggS") },
        { "random m4a", ".m4a", randomBytes (8192, 8, std::string ("\0\0\0\x18"
                                                                   "ftypM4A ",
                                                                   12)) },
        { "random aifc", ".aifc", randomBytes (4096, 9, std::string ("FORM\0\0\x10\0AIFCCOMM", 16)) },
        { "random mp3 to the system reader", ".mp2", randomBytes (8192, 10, "ID3") },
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
        // Every case reuses one path and changes only the extension, which decides the parser the
        // factory tries.
        const auto file = dir / (juce::String ("hostile") + c.extension);
        ASSERT_TRUE (writeFile (file, c.data));

        std::unique_ptr<sndxfrm::AbstractReader> reader (factory.createReaderFor (file.getFullPathName(), true));

        // Refusing a hostile file is an accepted outcome; only a reader that opens has to behave.
        if (reader == nullptr)
            continue;

        // An uncompressed file cannot hold more audio than its bytes, a
        // compressed one not much more.
        const auto compressed = juce::StringArray{ ".flac", ".m4a", ".ogg", ".oga", ".opus", ".mp2" }.contains (c.extension);
        // The helper allows 8 frames per file byte for uncompressed files and 8192 for compressed
        // ones, and it also reads past the end.
        EXPECT_TRUE (test::readsBoundedAndFinite (*reader, (juce::int64) c.data.getSize(), compressed));
    }
}

// A FLAC header's frame count is a claim, and a file may end early: the
// length ends with the last frame the file holds, and the frames before it
// read as written. (These stay within the bytes-based bound above, so only
// the frames themselves can tell.)
TEST (HostileFiles, FlacLengthEndsWithItsLastFrame)
{
    constexpr int written = 10000;
    const auto flac = flacBytes();

    // STREAMINFO's 36-bit total starts in the low nibble of byte 21.
    auto inflated = flac;
    // The 36-bit total starts after the rate (20 bits), channels (3) and bits per sample (5).
    // Clearing the nibble zeroes the top four bits, and the next four bytes then make the claim
    // exactly 10,000,000.
    inflated[21] = (char) (inflated[21] & 0xf0);
    inflated = patched (inflated, 22, 10000000u, true);

    test::ScopedTempDir dir;
    sndxfrm::AudioReaderFactory factory;
    factory.addDefaultFactories();

    // Opens the bytes and reads up to the written frames; -1 when refused.
    const auto read = [&] (const juce::MemoryBlock& data, std::vector<sndxfrm::Float2>& frames)
    {
        const auto file = dir / "claims.flac";
        // The frames are zeroed on every call, so samples left over from a previous case cannot
        // satisfy the comparison.
        frames.assign ((size_t) written, {});

        if (! writeFile (file, data))
            return -1;

        std::unique_ptr<sndxfrm::AbstractReader> reader (factory.createReaderFor (file.getFullPathName(), true));

        if (reader == nullptr)
            return -1;

        // At most the written 10000 frames are read from frame 0, even when the claimed length is
        // larger.
        reader->fileRead (0, frames.data(), juce::jmin (reader->getLength(), written));
        return reader->getLength();
    };

    std::vector<sndxfrm::Float2> expected, actual;
    ASSERT_EQ (read (flac, expected), written);

    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases = {
        { "claims ten million frames", inflated },
        { "cut short", truncated (flac, flac.getSize() * 2 / 3) },
        { "claims ten million frames and cut short", truncated (inflated, inflated.getSize() * 2 / 3) },
    };

    for (const auto& [name, data] : cases)
    {
        SCOPED_TRACE (name);
        const auto length = read (data, actual);

        // The same size means that only the header claim changed, so the reader must find all
        // written frames and no more.
        if (data.getSize() == flac.getSize())
            EXPECT_EQ (length, written);
        else
            EXPECT_TRUE (length > 0 && length < written) << length;

        // Frames are compared with exact float equality, because the same frames decoded from the
        // same bytes must match bit for bit.
        for (int i = 0; i < juce::jmin (length, written); ++i)
            ASSERT_TRUE (actual[(size_t) i].left == expected[(size_t) i].left && actual[(size_t) i].right == expected[(size_t) i].right) << i;
    }
}
