/*
 * Shared helpers for the compressed-format tests: finding fixtures, loading reference decodes
 * stored beside them, reading a whole reader, and assertions on the frames read. readAll and
 * readsLike work together: one decode serves as the expectation that reads from other start
 * positions must reproduce. readsBoundedAndFinite checks that a reader's reported length is
 * plausible for its file size and that its samples are finite. maxDifference lines up a sparse
 * reference with a decode that may have dropped a delay at its start.
 */
#include "Mp3Mp4Fixtures.h"

#include "support/TestHelpers.h"

namespace test
{
juce::File compressedFixture (const juce::String& name)
{
    return fixturesDir().getChildFile ("compressed").getChildFile (name);
}

ReferenceDecode ReferenceDecode::load (const juce::File& fixture)
{
    ReferenceDecode ref;
    juce::StringArray lines;
    // The reference is the fixture's name plus ".ref". A missing file loads as an empty string, so
    // the returned reference keeps its default values.
    lines.addLines (fixture.getSiblingFile (fixture.getFileName() + ".ref").loadFileAsString());

    if (lines.isEmpty())
        return ref;

    // The header alternates labels and values, so the values sit at tokens 1, 3, 5 and 7.
    const auto header = juce::StringArray::fromTokens (lines[0], " ", "");
    ref.sampleRate = header[1].getIntValue();
    ref.channels = header[3].getIntValue();
    ref.frames = header[5].getIntValue();
    ref.fnv = (juce::uint32) header[7].getLargeIntValue();

    for (int i = 1; i < lines.size(); ++i)
    {
        const auto tokens = juce::StringArray::fromTokens (lines[i], " ", "");

        // Only lines with exactly three tokens (frame, left, right) become points; any other line
        // is skipped.
        if (tokens.size() == 3)
            ref.points.push_back ({ tokens[0].getIntValue(), tokens[1].getFloatValue(), tokens[2].getFloatValue() });
    }

    return ref;
}

std::vector<sndxfrm::Float2> readAll (sndxfrm::AbstractReader& reader, int blockSize)
{
    // A negative length gives an empty vector and no reads.
    std::vector<sndxfrm::Float2> frames ((size_t) juce::jmax (0, reader.getLength()));

    // Reads in blocks, with the last one shortened: a length of 2500 with blocks of 1000 reads
    // 1000, 1000 and 500.
    for (int pos = 0; pos < reader.getLength(); pos += blockSize)
        reader.fileRead (pos, frames.data() + pos, juce::jmin (blockSize, reader.getLength() - pos));

    return frames;
}

::testing::AssertionResult readsBoundedAndFinite (sndxfrm::AbstractReader& reader, juce::int64 fileBytes, bool compressed)
{
    const auto length = (juce::int64) reader.getLength();

    // The bound is 8 frames per byte for uncompressed files and 8192 for compressed ones, so a
    // 1000-byte WAV may report at most 8000 frames.
    if (length < 0 || length > fileBytes * (compressed ? 8192 : 8))
        return ::testing::AssertionFailure() << "length " << length << " from " << fileBytes << " bytes";

    std::vector<sndxfrm::Float2> out (4096);

    // The positions include past-the-end and 2^30 reads, which must also give finite samples.
    // Clamping keeps the cast to int in range.
    for (const auto position : { (juce::int64) 0, (juce::int64) 100, length / 2, length - 10, length + 100, (juce::int64) 1 << 30 })
    {
        reader.fileRead ((int) juce::jmin (position, (juce::int64) 1 << 30), out.data(), (int) out.size());

        for (size_t i = 0; i < out.size(); ++i)
            if (! std::isfinite (out[i].left) || ! std::isfinite (out[i].right))
                return ::testing::AssertionFailure() << "a sample that is not finite at frame " << position + (juce::int64) i;
    }

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult readsLike (sndxfrm::AbstractReader& reader, int start, int count, const std::vector<sndxfrm::Float2>& expected, float tolerance)
{
    std::vector<sndxfrm::Float2> got ((size_t) count);
    reader.fileRead (start, got.data(), count);

    for (int i = 0; i < count; ++i)
    {
        const auto pos = (size_t) (start + i);
        // Frames past the expected decode count as silence, so reading beyond the end must give
        // zeros within tolerance.
        const auto want = pos < expected.size() ? expected[pos] : sndxfrm::Float2{};

        if (std::abs (got[(size_t) i].left - want.left) > tolerance || std::abs (got[(size_t) i].right - want.right) > tolerance)
            return ::testing::AssertionFailure() << "reading from " << start << ": frame " << pos << " is ("
                                                 << got[(size_t) i].left << ", " << got[(size_t) i].right << "), expected ("
                                                 << want.left << ", " << want.right << ")";
    }

    return ::testing::AssertionSuccess();
}

float maxDifference (const std::vector<sndxfrm::Float2>& decoded, const ReferenceDecode& reference, int offset)
{
    float worst = 0.0f;

    for (auto& point : reference.points)
    {
        // Reference frames before our first (a delay we drop) have no counterpart.
        if (point.frame + offset < 0)
            continue;

        const auto index = (size_t) (point.frame + offset);

        if (index >= decoded.size())
            break; // the length is checked on its own

        worst = std::max ({ worst, std::abs (decoded[index].left - point.left), std::abs (decoded[index].right - point.right) });
    }

    return worst;
}

juce::File writeVariant (const juce::File& dir, const juce::String& name, const juce::MemoryBlock& bytes)
{
    auto file = dir.getChildFile (name);
    // Any earlier file of that name is replaced.
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
} // namespace test
