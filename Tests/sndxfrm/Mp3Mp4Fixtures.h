#pragma once

#include "common/reader/AbstractReader.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

namespace test
{
/** A committed compressed fixture and what the reference decoder (ffmpeg)
    made of it, read from the ".ref" file beside it. */
struct ReferenceDecode
{
    int sampleRate = 0;
    int channels = 0;
    int frames = 0;
    juce::uint32 fnv = 0; // hash of every sample (lossless fixtures), else 0

    struct Point
    {
        int frame;
        float left;
        float right;
    };

    std::vector<Point> points; // every 64th frame

    static ReferenceDecode load (const juce::File& fixture);
};

juce::File compressedFixture (const juce::String& name);

/** Reads a whole reader sequentially in blocks of blockSize frames. */
std::vector<sndxfrm::Float2> readAll (sndxfrm::AbstractReader& reader, int blockSize = 4096);

/** Whether count frames read from start equal the frames of expected there
    (silence beyond its end), to the bit or within tolerance; names the first
    frame that differs. */
::testing::AssertionResult readsLike (sndxfrm::AbstractReader& reader, int start, int count, const std::vector<sndxfrm::Float2>& expected, float tolerance = 0.0f);

/** Largest difference between the decoded frames (shifted by offset: decoded
    frame n + offset is reference frame n) and the reference points that lie
    inside the decoded frames. */
float maxDifference (const std::vector<sndxfrm::Float2>& decoded, const ReferenceDecode& reference, int offset);

/** What every reader of a damaged or hostile file must keep to: no more
    frames than its bytes can hold (8 per byte uncompressed, 8192 compressed)
    and finite samples wherever it is read, inside its length or beyond. */
::testing::AssertionResult readsBoundedAndFinite (sndxfrm::AbstractReader& reader, juce::int64 fileBytes, bool compressed);

/** A copy of a fixture in dir with its bytes changed by edit. */
juce::File writeVariant (const juce::File& dir, const juce::String& name, const juce::MemoryBlock& bytes);
} // namespace test
