/*
 * Tests PageBufferedInputStream, which serves reads from pages that a filling thread loads from a
 * wrapped source, together with the local and remote input streams. CountingStream wraps an
 * in-memory source and logs the start of each read and the furthest end reached. The tests use
 * that log to tell reads served from held pages from pages that were loaded again. Its log is
 * guarded by a lock because the filling thread writes it while the test thread queries it. Since
 * filling is asynchronous, tests poll with pumpUntil or waitUntil before they assert on what is
 * held.
 */
#include "support/TestHelpers.h"

#include "common/reader/FileReader/InputStreams/LocalInputStream.h"
#include "common/reader/FileReader/InputStreams/PageBufferedInputStream.h"
#include "common/reader/FileReader/InputStreams/RemoteInputStream.h"
#include "common/reader/snd/FileHelper.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The i * 131 term repeats every 256 bytes, and the i >> 11 term shifts that cycle every 2048
// bytes. Byte 0 is 0 and byte 2048 is 1, so a read served from the wrong page shows up.
juce::MemoryBlock patternBytes (size_t size)
{
    juce::MemoryBlock data (size);
    auto* bytes = static_cast<juce::uint8*> (data.getData());

    for (size_t i = 0; i < size; ++i)
        bytes[i] = (juce::uint8) ((i * 131 + (i >> 11)) & 0xff);

    return data;
}

/** A memory source that counts how often the filling thread touched it. */
class CountingStream : public juce::MemoryInputStream
{
public:
    // The MemoryInputStream refers to the block instead of copying it, so the data must outlive
    // the stream.
    explicit CountingStream (const juce::MemoryBlock& source)
        : juce::MemoryInputStream (source, false)
    {
    }

    // The start position is logged before the read and the furthest end after it, each under the
    // lock because the filling thread calls this.
    int read (void* dest, int n) override
    {
        {
            const juce::ScopedLock sl (lock);
            positions.push_back (getPosition());
        }

        ++reads;
        const auto got = juce::MemoryInputStream::read (dest, n);
        const juce::ScopedLock sl (lock);
        furthest = juce::jmax (furthest, getPosition());
        return got;
    }

    /** The end of the furthest read so far. */
    juce::int64 furthestRead() const
    {
        const juce::ScopedLock sl (lock);
        return furthest;
    }

    /** Whether any read since the given count started at the position. */
    bool readAtSince (juce::int64 offset, size_t sinceCount) const
    {
        const juce::ScopedLock sl (lock);

        // Passing a count taken earlier from readCount restricts the search to reads made after
        // that moment.
        for (auto i = sinceCount; i < positions.size(); ++i)
            if (positions[i] == offset)
                return true;

        return false;
    }

    size_t readCount() const
    {
        const juce::ScopedLock sl (lock);
        return positions.size();
    }

    std::atomic<int> reads{ 0 };
    juce::CriticalSection lock;
    std::vector<juce::int64> positions;
    juce::int64 furthest = 0;
};

// The expected count is clamped to the bytes left after the position: 10 bytes before the end, a
// request for 100 must return 10.
void expectSameBytes (juce::InputStream& stream, const juce::MemoryBlock& data, juce::int64 position, int count)
{
    std::vector<char> buffer ((size_t) count);
    ASSERT_TRUE (stream.setPosition (position));
    const auto expected = (int) juce::jmin ((juce::int64) count, (juce::int64) data.getSize() - position);
    ASSERT_EQ (stream.read (buffer.data(), count), expected) << "at " << position;
    ASSERT_EQ (std::memcmp (buffer.data(), static_cast<const char*> (data.getData()) + position, (size_t) expected), 0)
        << "at " << position << " count " << count;
}
} // namespace

TEST (PageBufferedInputStream, SmallSourceIsLoadedWhole)
{
    const auto data = patternBytes (10 * 1024 + 17);
    auto* source = new CountingStream (data);
    // The stream takes ownership of source, so the raw pointer is only used for inspection while
    // the stream lives.
    sndxfrm::PageBufferedInputStream stream (source, 1024, 8, 8, true);

    EXPECT_EQ (stream.getTotalLength(), (juce::int64) data.getSize());
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return stream.getBufferedRate() == 100; },
                                  5000));

    // Everything is served from memory now, in any order.
    const auto readsBefore = source->reads.load();
    expectSameBytes (stream, data, 5000, 3000);
    expectSameBytes (stream, data, 0, 100);
    expectSameBytes (stream, data, 10000, 5000);
    // An unchanged read count shows that all three reads came from memory.
    EXPECT_EQ (source->reads.load(), readsBefore);

    char c;
    // At the end of the source, a read returns 0 and the stream reports itself exhausted.
    EXPECT_EQ (stream.read (&c, 1), 0);
    EXPECT_TRUE (stream.isExhausted());
}

TEST (PageBufferedInputStream, WindowedReadsMatchTheSourceAnywhere)
{
    // 300 pages through a ring of 16: sequential reads, reads that wrap around
    // the ring's end, short and long seeks both ways, and one read larger
    // than the whole ring.
    const auto data = patternBytes (300 * 1024 + 5);
    sndxfrm::PageBufferedInputStream stream (new juce::MemoryInputStream (data, true), 1024, 8, 8, true);
    // A buffered rate of -1 here contrasts with the 100 reported once a small source is held
    // whole.
    EXPECT_EQ (stream.getBufferedRate(), -1);

    for (juce::int64 pos = 0; pos < 60000; pos += 3000)
        expectSameBytes (stream, data, pos, 3000);

    std::mt19937 random (42);

    for (int i = 0; i < 300; ++i)
    {
        const auto pos = (juce::int64) (random() % data.getSize());
        const auto count = (int) (1 + random() % 6000);
        expectSameBytes (stream, data, pos, count);
    }

    // At 100000 bytes, this single read is far larger than the pages held at once.
    expectSameBytes (stream, data, 100, 100000);
    // A request running past the end must return only the 10 remaining bytes.
    expectSameBytes (stream, data, (juce::int64) data.getSize() - 10, 100);
}

TEST (PageBufferedInputStream, ShortBackwardSeekIsServedFromHeldPages)
{
    const auto data = patternBytes (400 * 1024);
    auto* source = new CountingStream (data);
    sndxfrm::PageBufferedInputStream stream (source, 1024, 8, 8, true);

    for (juce::int64 pos = 0; pos < 200 * 1024; pos += 512)
        expectSameBytes (stream, data, pos, 512);

    // The filler has settled once the 8 pages ahead of the read position
    // (which ends at 200 KiB) are in.
    ASSERT_TRUE (test::waitUntil ([&]
                                  { return source->furthestRead() >= 208 * 1024; }));
    const auto before = source->readCount();
    expectSameBytes (stream, data, 196 * 1024, 2048);
    // Positions 196 and 197 KiB lie in pages behind the read position, so serving them must not
    // read the source again.
    EXPECT_FALSE (source->readAtSince (196 * 1024, before));
    EXPECT_FALSE (source->readAtSince (197 * 1024, before));

    // Far away: the pages have to be loaded again.
    expectSameBytes (stream, data, 10 * 1024, 2048);
    // Comparing against the snapshot taken before the near seek shows that this far seek really
    // went back to the source.
    EXPECT_TRUE (source->readAtSince (10 * 1024, before));
}

TEST (InputStreams, LocalStreamFollowsLinksAndRemoteNeverOpens)
{
    test::ScopedTempDir dir;
    const auto target = dir / "real.bin";
    ASSERT_TRUE (target.replaceWithText ("hello"));
    const auto link = dir / "link.bin";
    ASSERT_TRUE (target.createSymbolicLink (link, true));

    // getRealPath resolves the link to the target's path, and LocalInputStream then reports the
    // target as its file.
    EXPECT_EQ (snd::FileHelper::getRealPath (link), target.getFullPathName());

    sndxfrm::LocalInputStream local (link.getFullPathName());
    ASSERT_TRUE (local.open());
    EXPECT_EQ (local.getFile(), target);
    EXPECT_EQ (local.getTotalLength(), 5);
    char text[5];
    EXPECT_EQ (local.read (text, 5), 5);
    EXPECT_EQ (std::memcmp (text, "hello", 5), 0);

    sndxfrm::LocalInputStream missing ((dir / "missing").getFullPathName());
    EXPECT_FALSE (missing.open());
    // A stream that failed to open reads nothing instead of failing.
    EXPECT_EQ (missing.read (text, 5), 0);

    sndxfrm::RemoteInputStream remote (target.getFullPathName());
    // The remote stream refuses even a readable local path and reports exhaustion at once.
    EXPECT_FALSE (remote.open());
    EXPECT_EQ (remote.read (text, 5), 0);
    EXPECT_TRUE (remote.isExhausted());
}
