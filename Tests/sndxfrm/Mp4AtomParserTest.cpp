/*
 * Tests the MP4 box parser and the AAC AudioSpecificConfig reader, on committed fixtures and on
 * small ALAC files built in memory. The helpers write big-endian fields and nest them into plain,
 * 64-bit and full boxes, and `alacFile` assembles a complete "moov" plus "mdat" whose chunk
 * offsets are patched once the header size is known. Each test feeds bytes through
 * `Mp4AtomParser::parse` on a memory stream, then checks the codec, format, length and frame map.
 * Damaged inputs must either fail to parse or yield a frame map whose packets all lie inside the
 * bytes.
 */
#include "Mp3Mp4Fixtures.h"

#include "common/reader/FileReader/AacAudioSpecificConfig.h"
#include "common/reader/FileReader/Mp4AtomParser.h"

#include <gtest/gtest.h>

using sndxfrm::Mp4AtomParser;
using sndxfrm::mp4Type;

namespace
{
// Keeps only the low `bytes` bytes of value, most significant first, so be (0x0102, 4) gives 00 00
// 01 02; higher bits are dropped.
juce::MemoryBlock be (uint64_t value, int bytes)
{
    juce::MemoryBlock block;

    // Counts i from bytes - 1 down to 0, so the first byte appended is the most significant; bytes
    // of 0 yields an empty block.
    for (int i = bytes; --i >= 0;)
    {
        const auto b = (uint8_t) (value >> (8 * i));
        block.append (&b, 1);
    }

    return block;
}

juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock block;

    for (auto& part : parts)
        block.append (part.getData(), part.getSize());

    return block;
}

juce::MemoryBlock zeros (size_t count)
{
    return juce::MemoryBlock (count, true);
}

// The size field counts the 8-byte header as well, so a 500-byte payload gets size 508; type must
// point at 4 characters, since exactly 4 are copied.
juce::MemoryBlock box (const char* type, const juce::MemoryBlock& payload)
{
    return join ({ be (payload.getSize() + 8, 4), juce::MemoryBlock (type, 4), payload });
}

// A size field of 1 announces a 64-bit size after the type, and that size counts all 16 header
// bytes.
juce::MemoryBlock box64 (const char* type, const juce::MemoryBlock& payload)
{
    return join ({ be (1, 4), juce::MemoryBlock (type, 4), be (payload.getSize() + 16, 8), payload });
}

// Prefixes the payload with four zero bytes: version 0 and no flags.
juce::MemoryBlock fullBox (const char* type, const juce::MemoryBlock& payload)
{
    return box (type, join ({ be (0, 4), payload }));
}

/** The 24-byte ALAC cookie: frame length, version, depth, tuning, channels,
    max run, max frame bytes, average bit rate, sample rate. */
juce::MemoryBlock alacCookie (int bits, int channels, int rate)
{
    // The field widths 4+1+1+1+1+1+1+2+4+4+4 add up to the 24 bytes the tests expect from
    // `getConfig`.
    return join ({ be (4096, 4), be (0, 1), be ((uint64_t) bits, 1), be (40, 1), be (10, 1), be (14, 1), be ((uint64_t) channels, 1), be (255, 2), be (0, 4), be (705600, 4), be ((uint64_t) rate, 4) });
}

// Each flag swaps one structure in `alacFile`; all false gives a per-packet size table, "stco" and
// an "mdat" with a 32-bit size.
struct TableOptions
{
    bool uniformSize = false;
    bool wide = false; // "co64" instead of "stco"
    bool cookieInWave = false;
    bool mdat64 = false;    // "mdat" with a 64-bit size
    bool mdatToEnd = false; // "mdat" of size 0
};

/** An ALAC file of 5 packets of 4096 samples (the last 1000), 100 bytes each,
    in two chunks (3 + 2), with its "mdat" after the "moov". */
juce::MemoryBlock alacFile (const TableOptions& o)
{
    const auto cookie = fullBox ("alac", alacCookie (16, 2, 44100));
    // The fixed fields of an audio sample entry: 6 reserved bytes, data reference 1, 8 zero bytes,
    // 2 channels, 16 bits, 4 zero bytes, then 44100 as a 16.16 fixed-point rate, hence the shift.
    const auto entryFields = join ({ zeros (6), be (1, 2), zeros (8), be (2, 2), be (16, 2), zeros (4), be (44100u << 16, 4) });
    // In the wave variant, 16 more zero bytes follow the fixed fields, and the cookie sits inside
    // "wave" after a "frma" box that names the format.
    const auto entry = o.cookieInWave ? box ("alac", join ({ entryFields, zeros (16), box ("wave", join ({ box ("frma", be (mp4Type ("alac"), 4)), cookie })) }))
                                      : box ("alac", join ({ entryFields, cookie }));

    const auto stsd = fullBox ("stsd", join ({ be (1, 4), entry }));
    // Two runs: 4 packets of 4096 samples, then 1 of 1000, for 4 * 4096 + 1000 = 17384 samples,
    // the same as the "mdhd" duration.
    const auto stts = fullBox ("stts", join ({ be (2, 4), be (4, 4), be (4096, 4), be (1, 4), be (1000, 4) }));
    // From chunk 1 on, 3 packets per chunk; from chunk 2 on, 2 per chunk. With two chunk offsets
    // that places 3 + 2 = 5 packets.
    const auto stsc = fullBox ("stsc", join ({ be (2, 4), be (1, 4), be (3, 4), be (1, 4), be (2, 4), be (2, 4), be (1, 4) }));
    // A uniform size of 100 for 5 packets; otherwise size 0 announces a table of 5 explicit sizes.
    const auto stsz = o.uniformSize ? fullBox ("stsz", join ({ be (100, 4), be (5, 4) }))
                                    : fullBox ("stsz", join ({ be (0, 4), be (5, 4), be (100, 4), be (100, 4), be (100, 4), be (100, 4), be (100, 4) }));
    // Timescale 44100 and duration 17384, after 8 zero bytes for the version-0 times.
    const auto mdhd = fullBox ("mdhd", join ({ zeros (8), be (44100, 4), be (17384, 4), zeros (4) }));

    // Chunk offsets are patched below, once the size of everything before "mdat" is known.
    auto build = [&] (uint64_t dataStart)
    {
        // The "co64" variant adds 2^32 to each offset. The test expects the same relative map as
        // the 32-bit table, so that high part must not reach the frame map. The second chunk
        // starts 300 bytes in, right after the first chunk's 3 packets of 100 bytes.
        const auto chunks = o.wide ? fullBox ("co64", join ({ be (2, 4), be ((1ull << 32) + dataStart, 8), be ((1ull << 32) + dataStart + 300, 8) }))
                                   : fullBox ("stco", join ({ be (2, 4), be (dataStart, 4), be (dataStart + 300, 4) }));
        const auto stbl = box ("stbl", join ({ stsd, stts, stsc, stsz, chunks }));
        const auto trak = box ("trak", box ("mdia", join ({ mdhd, box ("minf", stbl) })));
        return box ("moov", trak);
    };

    const auto headerSize = o.mdat64 ? 16u : 8u;
    // The "moov" size does not depend on the offset values, because every field has a fixed width.
    // A first build with 0 measures it, and the second build points the chunks just past the
    // "mdat" header, e.g. at moov size + 8.
    const auto moov = build (build (0).getSize() + headerSize);
    const auto media = zeros (500);
    auto mdat = o.mdat64 ? box64 ("mdat", media) : box ("mdat", media);

    // An "mdat" size of 0 means the box runs to the end of the file.
    if (o.mdatToEnd)
        mdat = join ({ be (0, 4), juce::MemoryBlock ("mdat", 4), media });

    return join ({ moov, mdat });
}

// Wraps the block without copying it, so bytes must outlive the stream, which it does within this
// call.
bool parseBytes (Mp4AtomParser& parser, const juce::MemoryBlock& bytes)
{
    juce::MemoryInputStream stream (bytes, false);
    return parser.parse (&stream, false);
}
} // namespace

// Real encoder output: each fixture must give the listed codec, format, config size and fragment
// count, and a gapless frame map.
TEST (Mp4AtomParser, DescribesTheFixtures)
{
    struct Case
    {
        const char* file;
        Mp4AtomParser::Codec codec;
        int sampleRate;
        int channels;
        int bits;
        size_t configSize;
        size_t fragments;
    };

    const Case cases[] = {
        // AAC channels come from the sample entry, where ffmpeg writes the
        // template value 2 even for mono; its AudioSpecificConfig carries a
        // backward-compatible extension (5 bytes).
        { "aac_lc_44k_stereo.m4a", Mp4AtomParser::Codec::aac, 44100, 2, 16, 5, 0 },
        { "aac_lc_48k_mono.mp4", Mp4AtomParser::Codec::aac, 48000, 2, 16, 5, 0 },
        { "aac_two_tracks.m4a", Mp4AtomParser::Codec::aac, 48000, 2, 16, 5, 0 }, // the first track only
        { "aac_lc_44k_stereo_fragmented.m4a", Mp4AtomParser::Codec::aac, 44100, 2, 16, 5, 4 },
        { "alac_16_44k_stereo.m4a", Mp4AtomParser::Codec::alac, 44100, 2, 16, 24, 0 },
        { "alac_24_48k_mono.m4a", Mp4AtomParser::Codec::alac, 48000, 1, 24, 24, 0 },
    };

    for (auto& c : cases)
    {
        juce::FileInputStream stream (test::compressedFixture (c.file));
        Mp4AtomParser parser;
        ASSERT_TRUE (parser.parse (&stream, false)) << c.file;
        EXPECT_EQ (parser.getCodec(), c.codec) << c.file;
        EXPECT_EQ (parser.getSampleRate(), c.sampleRate) << c.file;
        EXPECT_EQ (parser.getChannels(), c.channels) << c.file;
        EXPECT_EQ (parser.getBits(), c.bits) << c.file;
        EXPECT_EQ (parser.getConfig().getSize(), c.configSize) << c.file;
        EXPECT_EQ (parser.getNumFragments(), c.fragments) << c.file;

        // The map runs through the file without gaps in time, inside the file.
        const auto& map = parser.getFrameMap();
        ASSERT_FALSE (map.empty()) << c.file;
        EXPECT_EQ (map.front().firstSample, 0);

        // From the second packet on, each one must start where the previous one ends in time, lie
        // within the file and have the top bit of size clear.
        for (size_t i = 1; i < map.size(); ++i)
        {
            ASSERT_EQ (map[i].firstSample, map[i - 1].firstSample + map[i - 1].sampleCount) << c.file;
            ASSERT_LE ((juce::int64) map[i].offset + map[i].getByteSize(), stream.getTotalLength()) << c.file;
            ASSERT_EQ (map[i].size & 0x80000000u, 0u);
        }

        // The reported length is where the last packet ends, so no samples lie beyond the map.
        EXPECT_EQ (parser.getLength(), map.back().firstSample + map.back().sampleCount) << c.file;
    }
}

// Every table encoding describes the same 5-packet file, so each variant must give an identical
// description and map.
TEST (Mp4AtomParser, SampleTableVariants)
{
    struct Case
    {
        const char* name;
        TableOptions options;
        juce::int64 firstOffsetHigh; // what a 64-bit chunk offset adds (it is truncated away)
    };

    const Case cases[] = {
        { "size table", {}, 0 },
        { "uniform size", { true, false, false, false, false }, 0 },
        { "co64 beyond 4 GiB", { false, true, false, false, false }, 0 },
        { "cookie inside wave", { false, false, true, false, false }, 0 },
        { "64-bit mdat", { false, false, false, true, false }, 0 },
        { "mdat of size 0", { false, false, false, false, true }, 0 },
    };

    for (auto& c : cases)
    {
        const auto bytes = alacFile (c.options);
        Mp4AtomParser parser;
        ASSERT_TRUE (parseBytes (parser, bytes)) << c.name;
        EXPECT_EQ (parser.getCodec(), Mp4AtomParser::Codec::alac) << c.name;
        EXPECT_EQ (parser.getConfig().getSize(), 24u) << c.name;
        EXPECT_EQ (parser.getBits(), 16) << c.name;
        EXPECT_EQ (parser.getChannels(), 2) << c.name;
        EXPECT_EQ (parser.getSampleRate(), 44100) << c.name;
        // 4 * 4096 + 1000 = 17384 samples.
        EXPECT_EQ (parser.getLength(), 4 * 4096 + 1000) << c.name;
        EXPECT_EQ (parser.getLargestPacketDuration(), 4096u) << c.name;

        const auto& map = parser.getFrameMap();
        ASSERT_EQ (map.size(), 5u) << c.name;
        const auto dataStart = map[0].offset;
        // The media is always the last 500 bytes, whatever form the "mdat" header takes.
        EXPECT_EQ (dataStart, (int) bytes.getSize() - 500) << c.name;

        // Three packets in the first chunk, two in the second.
        const int expectedOffsets[] = { 0, 100, 200, 300, 400 };

        // The offsets run on without a jump from 200 to 300, because the second chunk is placed
        // exactly where the first chunk's three packets end.
        for (size_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ (map[i].offset - dataStart, expectedOffsets[i]) << c.name;
            EXPECT_EQ (map[i].getByteSize(), 100u) << c.name;
            EXPECT_EQ (map[i].firstSample, (int) i * 4096) << c.name;
        }

        EXPECT_EQ (map[4].sampleCount, 1000) << c.name;
    }
}

// A fragmented fixture parses into 4 fragments; changing the reference count that "sidx" announces
// from 4 to 3 must make the parse fail.
TEST (Mp4AtomParser, FragmentReferencesMustMatch)
{
    juce::MemoryBlock bytes;
    test::compressedFixture ("aac_lc_44k_stereo_fragmented.m4a").loadFileAsData (bytes);

    {
        Mp4AtomParser parser;
        ASSERT_TRUE (parseBytes (parser, bytes));
        EXPECT_EQ (parser.getNumFragments(), 4u);
        EXPECT_TRUE (parser.hasAtom (mp4Type ("sidx")));
    }

    // Find the "sidx" reference count (version 1: 30 bytes into the payload) and break it.
    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    size_t sidx = 0;

    // Keeps the last match and points just past the type, at the version byte. The scan starts at
    // 4 because a type follows a 4-byte size.
    for (size_t i = 4; i + 4 < bytes.getSize(); ++i)
        if (memcmp (data + i, "sidx", 4) == 0)
            sidx = i + 4;

    ASSERT_GT (sidx, 0u);
    ASSERT_EQ (data[sidx], 1); // version 1 layout
    // Version 1 puts the 16-bit reference count at payload bytes 30 and 31, so sidx + 31 is its
    // low byte, expected to be 4.
    ASSERT_EQ (data[sidx + 31], 4);
    bytes[sidx + 31] = 3;

    Mp4AtomParser parser;
    EXPECT_FALSE (parseBytes (parser, bytes));
}

// Any input that parses must describe packets inside its own bytes and carry a codec config;
// failing to parse is always acceptable.
TEST (Mp4AtomParser, HostileInputNeverEscapesTheFile)
{
    juce::Random random (7);
    std::vector<juce::MemoryBlock> inputs;

    for (auto* name : { "aac_lc_44k_stereo.m4a", "alac_16_44k_stereo.m4a", "aac_lc_44k_stereo_fragmented.m4a" })
    {
        juce::MemoryBlock bytes;
        test::compressedFixture (name).loadFileAsData (bytes);

        // Every truncation inside the boxes, and random bytes sprinkled over the structure.
        for (size_t cut = 0; cut < bytes.getSize(); cut += (cut < 2000 ? 13 : 997))
            inputs.emplace_back (bytes.getData(), cut);

        // 60 copies of each fixture, each with 6 random bytes among the first 1500. The fixed seed
        // gives the same inputs on every run.
        for (int round = 0; round < 60; ++round)
        {
            auto damaged = bytes;

            for (int i = 0; i < 6; ++i)
                damaged[(size_t) random.nextInt ((int) juce::jmin ((size_t) 1500, damaged.getSize()))] = (char) random.nextInt (256);

            inputs.push_back (damaged);
        }
    }

    // Lying counts and sizes in an otherwise valid table.
    auto lying = alacFile ({});
    const auto* data = static_cast<const uint8_t*> (lying.getData());

    // For each table box, two copies: one whose first field after version and flags (the entry
    // count, or the uniform size of "stsz") becomes 0x7f7f7f7f, and one whose box size becomes
    // 0xffffffff.
    for (auto* type : { "stts", "stsc", "stsz", "stco" })
    {
        for (size_t i = 0; i + 16 < lying.getSize(); ++i)
        {
            if (memcmp (data + i, type, 4) == 0)
            {
                auto copy = lying;
                memset (static_cast<char*> (copy.getData()) + i + 8, 0x7f, 4); // entry count (or uniform size)
                inputs.push_back (copy);
                copy = lying;
                memset (static_cast<char*> (copy.getData()) + i - 4, 0xff, 4); // box size
                inputs.push_back (copy);
            }
        }
    }

    for (auto& input : inputs)
    {
        Mp4AtomParser parser;

        // Only a successful parse is checked.
        if (parseBytes (parser, input))
        {
            for (auto& frame : parser.getFrameMap())
                ASSERT_LE ((size_t) frame.offset + frame.getByteSize(), input.getSize());

            EXPECT_GT (parser.getConfig().getSize(), 0u);
        }
    }
}

// Each config must parse or be rejected as listed; for rejected ones nothing else is checked.
TEST (AacAudioSpecificConfig, ReadsCoreAndSbrSignalling)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool ok;
        int objectType;
        int sampleRate;
        int channels;
        bool sbr;
        bool ps;
        bool doubles;
    };

    const Case cases[] = {
        { { 0x12, 0x10 }, true, 2, 44100, 2, false, false, false },                   // AAC-LC
        { { 0x13, 0x88 }, true, 2, 22050, 1, false, false, false },                   // AAC-LC at 22.05 kHz, mono
        { { 0x2b, 0x92, 0x08, 0x00 }, true, 2, 22050, 2, true, false, true },         // HE-AAC, explicit
        { { 0xeb, 0x92, 0x08, 0x00 }, true, 2, 22050, 2, true, true, true },          // HE-AAC v2, explicit
        { { 0x13, 0x90, 0x56, 0xe5, 0xa0 }, true, 2, 22050, 2, true, false, true },   // backward-compatible SBR
        { { 0x17, 0x80, 0xaf, 0xc8, 0x00 }, true, 2, 90000, 0, false, false, false }, // explicit rate (escape index)
        { { 0x12 }, false, 0, 0, 0, false, false, false },                            // truncated
        { { 0x16, 0x90 }, false, 2, 0, 0, false, false, false },                      // reserved rate index
    };

    for (auto& c : cases)
    {
        sndxfrm::AacAudioSpecificConfig config;
        // In the listed cases, doublesRate is expected exactly where SBR is signalled.
        EXPECT_EQ (config.parse (c.bytes.data(), c.bytes.size()), c.ok);

        if (! c.ok)
            continue;

        EXPECT_EQ (config.getObjectType(), c.objectType);
        EXPECT_EQ (config.getSampleRate(), c.sampleRate);
        EXPECT_EQ (config.getChannelConfiguration(), c.channels);
        EXPECT_EQ (config.hasSbr(), c.sbr);
        EXPECT_EQ (config.hasParametricStereo(), c.ps);
        EXPECT_EQ (config.doublesRate(), c.doubles);
    }
}
