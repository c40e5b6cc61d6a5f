#include "common/reader/FileReader/FileReaderDec.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
constexpr int framesPerPacket = 100;

/** A frame reader whose "decoder" produces a known value for every sample:
    left = sample index, right = -(sample index), modulo 30000. */
class FakeFrameReader : public sndxfrm::AbstractFileReadDec
{
public:
    FakeFrameReader (int numPackets, int lengthInFrames)
        : packets (numPackets)
        , totalLength (lengthInFrames)
    {
        sndxfrm::FileReader::fileOpen (new juce::MemoryInputStream ("x", 1, true), "fake", true);
    }

    bool analyze() override
    {
        for (int i = 0; i < packets; ++i)
            frameMap.push_back ({ i * 10, i * framesPerPacket, framesPerPacket, 10 });

        length = totalLength;
        channelNum = 2;
        scale[0] = scale[1] = 1.0f;
        return true;
    }

    bool decode (int position, int frameIndex, bool restart) override
    {
        if (restart)
            restarts.push_back ({ frameIndex, currentFrame });

        const auto first = restart ? frameIndex : currentFrame;

        for (int f = first; f <= currentFrame; ++f)
            decoded.push_back (f);

        if (failing.count (currentFrame) != 0 || currentFrame < 0 || currentFrame >= (int) frameMap.size())
            return false;

        const auto start = frameMap[(size_t) currentFrame].firstSample;

        for (int i = 0; i < framesPerPacket; ++i)
        {
            block[2 * i] = (float) ((start + i) % 30000);
            block[2 * i + 1] = (float) -((start + i) % 30000);
        }

        pcm = block;
        pcmValidCount = 2 * framesPerPacket;
        pcmReadIndex = 2 * juce::jmax (0, position - start);
        ++currentFrame;
        return true;
    }

    std::vector<sndxfrm::Float2> read (int position, int count)
    {
        std::vector<sndxfrm::Float2> out ((size_t) count, { 7.0f, 7.0f });
        fileRead (position, out.data(), count);
        return out;
    }

    std::vector<std::pair<int, int>> restarts; // (start frame, target frame)
    std::vector<int> decoded;
    std::set<int> failing;

private:
    int packets;
    int totalLength;
    float block[2 * framesPerPacket]{};
};

void expectSamples (const std::vector<sndxfrm::Float2>& out, int position, int validCount)
{
    for (int i = 0; i < (int) out.size(); ++i)
    {
        const auto expected = i < validCount ? (float) ((position + i) % 30000) : 0.0f;
        ASSERT_EQ (out[(size_t) i].left, expected) << "frame " << position + i;
        ASSERT_EQ (out[(size_t) i].right, -expected) << "frame " << position + i;
    }
}
} // namespace

TEST (AbstractFileReadDec, SequentialReadsDecodeEachFrameOnce)
{
    FakeFrameReader reader (50, 5000);
    int position = 0;

    for (const int count : { 1, 37, 100, 163, 250, 9, 1000 })
    {
        expectSamples (reader.read (position, count), position, count);
        position += count;
    }

    ASSERT_EQ (reader.restarts.size(), 1u);
    std::vector<int> expected;

    for (int f = 0; f <= (position - 1) / framesPerPacket; ++f)
        expected.push_back (f);

    EXPECT_EQ (reader.decoded, expected);
}

TEST (AbstractFileReadDec, SeeksRestartWithPreRollAndMatchAFreshReader)
{
    FakeFrameReader reader (50, 5000);
    reader.read (0, 3000);
    reader.restarts.clear();

    // Backward: restart five frames ahead of the target frame.
    const auto back = reader.read (1234, 300);
    expectSamples (back, 1234, 300);
    ASSERT_EQ (reader.restarts.size(), 1u);
    EXPECT_EQ (reader.restarts[0], std::make_pair (7, 12));

    FakeFrameReader fresh (50, 5000);
    EXPECT_EQ (std::memcmp (back.data(), fresh.read (1234, 300).data(), sizeof (sndxfrm::Float2) * 300), 0);

    // Forward into exactly the frame the decoder produces next: no restart,
    // and none of the previous frame's samples leak into the result.
    reader.restarts.clear();
    expectSamples (reader.read (1620, 20), 1620, 20);
    EXPECT_TRUE (reader.restarts.empty());

    // Near the start the pre-roll is cut at frame 0.
    expectSamples (reader.read (250, 10), 250, 10);
    EXPECT_EQ (reader.restarts.back(), std::make_pair (0, 2));
}

TEST (AbstractFileReadDec, EndsInSilence)
{
    FakeFrameReader reader (50, 4990);
    expectSamples (reader.read (4980, 100), 4980, 10);
    expectSamples (reader.read (7000, 10), 7000, 0);
    expectSamples (reader.read (-20, 10), 0, 0);

    std::vector<sndxfrm::Float2> tail (5, { 7.0f, 7.0f });
    reader.fileRead (-3, tail.data(), 5);
    EXPECT_EQ (tail[2].left, 0.0f);
    EXPECT_EQ (tail[3].left, 0.0f);
    EXPECT_EQ (tail[4].left, 1.0f);
}

TEST (AbstractFileReadDec, UndecodableFramesBecomeSilence)
{
    FakeFrameReader reader (50, 5000);
    reader.failing = { 20 };

    // The sequential decode of frame 20 fails: the rest of that read is silent,
    // and the following read recovers by seeking.
    const auto first = reader.read (1950, 100);
    expectSamples ({ first.begin(), first.begin() + 50 }, 1950, 50);

    for (int i = 50; i < 100; ++i)
        ASSERT_EQ (first[(size_t) i].left, 0.0f);

    // A seek whose restart fails skips a frame's worth of silence and goes on.
    reader.failing = { 30 };
    const auto out = reader.read (3010, 200);

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (out[(size_t) i].left, 0.0f) << i;

    expectSamples ({ out.begin() + 100, out.end() }, 3110, 100);

    // A closed reader delivers silence.
    reader.fileClose();
    expectSamples (reader.read (0, 10), 0, 0);
}
