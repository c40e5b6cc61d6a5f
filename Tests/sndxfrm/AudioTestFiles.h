/*
 * Builds audio files in memory whose every sample is known, for reader tests. Bytes appends fields
 * to one memory stream, little-endian unless the method name ends in be. rampPcm turns rampValue
 * into interleaved integer PCM. makeWav and makeAiff wrap that PCM in RIFF or FORM chunks,
 * optionally with extra chunks a reader has to skip. rampFloat gives the float a reader must
 * deliver for each sample. writeWithFormat writes the same ramp through a JUCE writer,
 * makeExtensibleWav builds a WAVE_FORMAT_EXTENSIBLE file with one constant per channel, and
 * writeFile stores a built block.
 */
#pragma once

// Small audio files built in code for the reader and audio-tool tests.

#include "common/reader/AbstractReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace test::audio
{
/** Little-endian byte builder for hand-made RIFF files. */
struct Bytes
{
    // Every field is appended here in call order. block() returns a copy of what has been written
    // so far.
    juce::MemoryOutputStream out;

    Bytes& tag (const char* fourChars)
    {
        out.write (fourChars, 4);
        return *this;
    }
    // JUCE's writeShort writes little-endian. The cast keeps only the low 16 bits, so 0xfffe is
    // written as fe ff.
    Bytes& u16 (int v)
    {
        out.writeShort ((short) v);
        return *this;
    }
    Bytes& u32 (juce::uint32 v)
    {
        // The cast to int keeps the bit pattern, so values above 2³¹ are written unchanged.
        out.writeInt ((int) v);
        return *this;
    }
    Bytes& u16be (int v)
    {
        out.writeShortBigEndian ((short) v);
        return *this;
    }
    Bytes& u32be (juce::uint32 v)
    {
        out.writeIntBigEndian ((int) v);
        return *this;
    }
    Bytes& raw (const void* data, size_t n)
    {
        out.write (data, n);
        return *this;
    }
    Bytes& zeros (size_t n)
    {
        out.writeRepeatedByte (0, n);
        return *this;
    }
    Bytes& byte (int v)
    {
        out.writeByte ((char) v);
        return *this;
    }

    juce::MemoryBlock block() const { return out.getMemoryBlock(); }
};

/** A ramp that differs per channel and per frame, so that any misplaced
    sample shows: channel c of frame i is ((i * 7 + c * 1000) % 20000 - 10000). */
inline int rampValue (int frame, int channel) { return (frame * 7 + channel * 1000) % 20000 - 10000; }

/** Interleaved integer PCM of the ramp, little- or big-endian, 16 or 24 bits. */
inline juce::MemoryBlock rampPcm (int frames, int channels, int bits, bool bigEndian = false)
{
    Bytes b;

    for (int i = 0; i < frames; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            // For 24 bits the value is multiplied by 256, so its top 16 bits hold the 16-bit ramp,
            // and rampFloat's division by 32768 fits both depths. For example, frame 3, channel 1
            // gives 21 + 1000 = 1021 − 10000 = −8979, which is −2298624 at 24 bits.
            const auto v = rampValue (i, c) * (bits == 24 ? 256 : 1);
            const int n = bits / 8;

            // Little-endian puts the lowest byte first and big-endian the highest. & 0xff keeps
            // each two's-complement byte of a negative value.
            for (int k = 0; k < n; ++k)
                b.byte ((v >> (8 * (bigEndian ? n - 1 - k : k))) & 0xff);
        }
    }

    return b.block();
}

/** The float value a reader must deliver for a ramp sample. */
inline float rampFloat (int frame, int channel) { return (float) rampValue (frame, channel) / 32768.0f; }

struct WavLayout
{
    // Tag 1 is integer PCM in a WAV fmt chunk.
    int formatTag = 1;
    int channels = 2;
    juce::uint32 rate = 44100;
    int bits = 16;
    int frames = 1000;
    // Each of these flags inserts a chunk that a reader must step over to reach fmt or data.
    bool junkBeforeFmt = false;
    bool listBetween = false;
    bool oddChunkBeforeData = false;
};

/** A hand-built RIFF WAVE of the ramp. */
inline juce::MemoryBlock makeWav (const WavLayout& s)
{
    const auto pcm = rampPcm (s.frames, s.channels, s.bits);
    Bytes body;
    body.tag ("WAVE");

    if (s.junkBeforeFmt)
        body.tag ("JUNK").u32 (10).zeros (10);

    // Bytes per frame. With the defaults, 2 · 16 / 8 = 4, and the byte rate written next is 44100
    // · 4 = 176400.
    const int blockAlign = s.channels * s.bits / 8;
    body.tag ("fmt ").u32 (16).u16 (s.formatTag).u16 (s.channels).u32 (s.rate).u32 (s.rate * (juce::uint32) blockAlign).u16 (blockAlign).u16 (s.bits);

    if (s.listBetween)
        body.tag ("LIST").u32 (12).tag ("INFO").tag ("ISFT").u32 (0);

    if (s.oddChunkBeforeData)
        body.tag ("abcd").u32 (3).byte (1).byte (2).byte (3).byte (0); // pad byte

    body.tag ("data").u32 ((juce::uint32) pcm.getSize()).raw (pcm.getData(), pcm.getSize());

    Bytes file;
    const auto b = body.block();
    // The RIFF size counts everything after the size field, including "WAVE".
    file.tag ("RIFF").u32 ((juce::uint32) b.getSize()).raw (b.getData(), b.getSize());
    return file.block();
}

/** An 80-bit extended float of an integer rate. */
inline void writeExtended (Bytes& b, juce::uint32 rate)
{
    // With the rate placed in the top 32 bits of the mantissa, the exponent bias 16383 plus 31
    // makes the value equal the rate. Each shift below doubles the mantissa and lowers the
    // exponent by one, keeping that value. For 44100, 16 shifts give exponent 16398.
    int exponent = 16383 + 31;
    juce::uint64 mantissa = rate;

    // Zero has no set bit, so the normalizing loop would never end. It is written as ten zero
    // bytes instead.
    if (rate == 0)
    {
        b.zeros (10);
        return;
    }

    mantissa <<= 32;

    while ((mantissa & 0x8000000000000000ull) == 0)
    {
        mantissa <<= 1;
        --exponent;
    }

    b.u16be (exponent);
    b.u32be ((juce::uint32) (mantissa >> 32)).u32be ((juce::uint32) mantissa);
}

struct AiffLayout
{
    bool aifc = false;
    const char* compression = "NONE";
    int channels = 2;
    juce::uint32 rate = 44100;
    int bits = 16;
    int frames = 1000;
    juce::int64 ssndSizeExtra = 0; // a claim beyond the data present
};

inline juce::MemoryBlock makeAiff (const AiffLayout& s)
{
    // Only "sowt" stores samples little-endian. Every other compression type, including "NONE",
    // gets big-endian PCM.
    const bool littleEndian = std::strcmp (s.compression, "sowt") == 0;
    const auto pcm = rampPcm (s.frames, s.channels, s.bits, ! littleEndian);
    Bytes body;
    body.tag (s.aifc ? "AIFC" : "AIFF");

    // COMM holds 18 bytes: channels, frame count, bits and the 10-byte rate. AIFC adds the 4-byte
    // compression type and a 2-byte empty name, making 24.
    body.tag ("COMM").u32be (s.aifc ? 24 : 18).u16be (s.channels).u32be ((juce::uint32) s.frames).u16be (s.bits);
    writeExtended (body, s.rate);

    if (s.aifc)
        body.tag (s.compression).byte (0).byte (0); // empty pascal name, padded

    // The size counts the PCM plus the two zero fields for offset and block size. ssndSizeExtra
    // can add a claim to more bytes than follow.
    body.tag ("SSND").u32be ((juce::uint32) ((juce::int64) pcm.getSize() + 8 + s.ssndSizeExtra)).u32be (0).u32be (0).raw (pcm.getData(), pcm.getSize());

    Bytes file;
    const auto b = body.block();
    file.tag ("FORM").u32be ((juce::uint32) b.getSize()).raw (b.getData(), b.getSize());
    return file.block();
}

/** Writes the ramp through one of the framework's writers (WAV, AIFF, FLAC). */
inline bool writeWithFormat (juce::AudioFormat& format, const juce::File& file, double rate, int channels, int bits, int frames, const juce::StringPairArray& metadata = {})
{
    // The file is deleted first because JUCE's output stream appends to an existing file.
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, (unsigned int) channels, bits, metadata, 0));

    if (writer == nullptr)
        return false;

    // Once the writer exists it owns and deletes the stream, so ownership is released only here.
    // If creating the writer fails, the unique_ptr still deletes the stream.
    stream.release();
    juce::AudioBuffer<float> buffer (channels, frames);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, rampFloat (i, c));

    // The writer is destroyed at the return, which finishes the file. Only after the function
    // returns is the file complete.
    return writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

/** A 16-bit WAVE_FORMAT_EXTENSIBLE file whose every channel holds its own constant. */
inline juce::MemoryBlock makeExtensibleWav (int channels, juce::uint32 mask, const std::vector<int>& values, int frames)
{
    Bytes body;
    body.tag ("WAVE");
    const int blockAlign = channels * 2;
    // The fmt size 40 is the 16 basic bytes, a 2-byte extension size, and the 22 extension bytes
    // written next.
    body.tag ("fmt ").u32 (40).u16 (0xfffe).u16 (channels).u32 (48000).u32 (48000u * (juce::uint32) blockAlign).u16 (blockAlign).u16 (16);
    // The extension holds 22 bytes: 16 valid bits, the channel mask, and the 16-byte subformat
    // GUID.
    body.u16 (22).u16 (16).u32 (mask);
    // KSDATAFORMAT_SUBTYPE_PCM
    const juce::uint8 guid[] = { 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
    body.raw (guid, sizeof (guid));
    body.tag ("data").u32 ((juce::uint32) (frames * blockAlign));

    // Every frame repeats values[c] for channel c, so values needs at least channels entries. u16
    // keeps the low 16 bits of each value.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            body.u16 (values[(size_t) c]);

    Bytes file;
    const auto b = body.block();
    file.tag ("RIFF").u32 ((juce::uint32) b.getSize()).raw (b.getData(), b.getSize());
    return file.block();
}
// Replaces the file's contents with the block and returns false if the file could not be written.
inline bool writeFile (const juce::File& file, const juce::MemoryBlock& data)
{
    return file.replaceWithData (data.getData(), data.getSize());
}
} // namespace test::audio
