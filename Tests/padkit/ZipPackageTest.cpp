#include "DataSetTestHelpers.h"
#include "padkit/dataset/ExportVerifier.h"
#include "padkit/dataset/PackageExtractor.h"
#include "padkit/dataset/ZipFileUncompressEntry.h"
#include "padkit/dataset/ZipPackageReader.h"
#include "padkit/dataset/ZipPackageWriter.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

using namespace padkit::dataset;

namespace
{
/** Sample-like bytes: compressible, but not trivially. */
juce::MemoryBlock sampleBytes (size_t size, int seed)
{
    juce::MemoryBlock block (size);
    juce::Random random (seed);
    auto* p = static_cast<juce::uint8*> (block.getData());

    for (size_t i = 0; i < size; ++i)
        p[i] = (juce::uint8) (64.0 * std::sin ((double) i * 0.01) + random.nextInt (8));

    return block;
}

juce::MemoryBlock writePackage (const ZipPackageWriter& writer, const juce::File& file, int level, int threads)
{
    file.deleteFile();

    {
        juce::FileOutputStream out (file);
        EXPECT_TRUE (writer.writeToStream (out, level, threads).wasOk());
    }

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** The bytes as text, which compares empty blocks too (the framework's
    comparison passes their null data to memcmp). */
std::string bytesOf (const juce::MemoryBlock& block)
{
    return block.isEmpty() ? std::string() : std::string (static_cast<const char*> (block.getData()), block.getSize());
}

juce::MemoryBlock readEntry (const ZipPackageReader& zip, int index)
{
    juce::MemoryBlock bytes;

    if (auto in = zip.createStreamForEntry (index))
        in->readIntoMemoryBlock (bytes);

    return bytes;
}
} // namespace

// An entry deflated in pieces on several threads is one ordinary deflate
// stream: the framework's reader and ours read back every byte, and the
// package does not depend on how many threads made it.
TEST (ZipPackage, PiecesDeflatedInParallelFormOneOrdinaryZip)
{
    test::ScopedTempDir scratch;
    const auto large = scratch / "large.wav";
    const auto largeBytes = sampleBytes (2 * ZipPackageWriter::pieceSize + 12345, 1);
    ASSERT_TRUE (large.replaceWithData (largeBytes.getData(), largeBytes.getSize()));
    const auto small = sampleBytes (5000, 2);

    ZipPackageWriter writer;
    writer.addEntry (small, "model/model.json", juce::Time::getCurrentTime());
    writer.addFile (large, "model/samples/large.wav");
    writer.addEntry ({}, "model/samples/empty.wav", juce::Time::getCurrentTime());
    const std::vector<juce::MemoryBlock> expected{ small, largeBytes, {} };

    for (const auto level : { 9, 0 })
    {
        SCOPED_TRACE (level);
        const auto package = scratch / "package.zip";
        const auto oneThread = writePackage (writer, package, level, 1);
        EXPECT_EQ (bytesOf (writePackage (writer, package, level, 4)), bytesOf (oneThread));

        juce::ZipFile framework (package);
        const ZipPackageReader ours (package);
        ASSERT_EQ (framework.getNumEntries(), 3);
        ASSERT_TRUE (ours.isValid());
        ASSERT_EQ (ours.getNumEntries(), 3);

        for (int i = 0; i < 3; ++i)
        {
            juce::MemoryBlock viaFramework;
            std::unique_ptr<juce::InputStream> (framework.createStreamForEntry (i))->readIntoMemoryBlock (viaFramework);
            EXPECT_EQ (bytesOf (viaFramework), bytesOf (expected[(size_t) i])) << i;
            EXPECT_EQ (bytesOf (readEntry (ours, i)), bytesOf (expected[(size_t) i])) << i;
            EXPECT_EQ (ours.getEntry (i)->filename, framework.getEntry (i)->filename);
        }

        // Extraction checks the size and the CRC-32 the package records.
        const auto target = scratch / "x";
        target.deleteRecursively();

        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (ZipFileUncompressEntry (ours, i, target, true, false).wasOk()) << i;

        EXPECT_EQ (juce::MD5 (target.getChildFile ("model/samples/large.wav")), juce::MD5 (large));
    }
}

// More entries than the classic end record can count: the zip64 end record
// carries them, and a damaged count in it is refused.
TEST (ZipPackage, MoreThan65535EntriesUseTheZip64EndRecord)
{
    test::ScopedTempDir scratch;
    constexpr int count = 65535 + 10;
    ZipPackageWriter writer;

    for (int i = 0; i < count; ++i)
    {
        const juce::String text (i);
        writer.addEntry ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }, "e/" + text, juce::Time::getCurrentTime());
    }

    const auto package = scratch / "many.zip";
    auto bytes = writePackage (writer, package, 0, 2);

    const ZipPackageReader zip (package);
    ASSERT_TRUE (zip.isValid());
    ASSERT_EQ (zip.getNumEntries(), count);
    EXPECT_EQ (zip.getEntry (count - 1)->filename, "e/" + juce::String (count - 1));
    EXPECT_EQ (readEntry (zip, count - 1).toString(), juce::String (count - 1));

    // The zip64 end record lies before its locator and the classic end record.
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    auto* zip64End = data + bytes.getSize() - 22 - 20 - 56;
    ASSERT_EQ (juce::ByteOrder::littleEndianInt (zip64End), 0x06064b50u);
    zip64End[32] = (juce::uint8) (zip64End[32] - 1); // entries in all

    ASSERT_TRUE (package.replaceWithData (bytes.getData(), bytes.getSize()));
    EXPECT_FALSE (ZipPackageReader (package).isValid());
}

// What reads back from the drive differently from what was written is found;
// with files read several at a time, the first of them in order is named.
TEST (ExportVerifierTest, FindsTheFirstFileThatChangedAfterItWasWritten)
{
    test::ScopedTempDir scratch;
    const auto bytes = sampleBytes (100000, 3);
    juce::Array<juce::File> files;
    ExportVerifier verifier;

    for (int i = 0; i < 12; ++i)
    {
        files.add (scratch / ("f" + juce::String (i) + ".wav"));
        ASSERT_TRUE (files[i].replaceWithData (bytes.getData(), bytes.getSize()));
        ASSERT_TRUE (verifier.remember (files[i]));
    }

    EXPECT_FALSE (verifier.remember (scratch / "missing.wav"));

    std::vector<double> progress;
    EXPECT_EQ (verifier.verify ([&] (double p)
                                { progress.push_back (p); }),
               juce::File());
    ASSERT_FALSE (progress.empty());
    EXPECT_DOUBLE_EQ (progress.back(), 1.0);

    for (auto changed : { 9, 4 })
    {
        juce::FileOutputStream out (files[changed]);
        out.setPosition (5000);
        out.writeByte ((char) (static_cast<const juce::uint8*> (bytes.getData())[5000] ^ 0xff));
    }

    for (int run = 0; run < 5; ++run)
        EXPECT_EQ (verifier.verify ({}), files[4]);

    files[1].deleteFile();
    EXPECT_EQ (verifier.verify ({}), files[1]);
}

// Entries extracted several at a time land whole, each under its own name,
// in folders they share (made by whichever comes first), small ones inflated
// whole and large ones streamed; entries that name the same file end as the
// last of them, as in order; a cancel stops before the next entry.
TEST (PackageExtractorTest, ExtractsEveryEntryInParallelAsInOrder)
{
    test::ScopedTempDir scratch;
    ZipPackageWriter writer;
    std::vector<std::pair<juce::String, juce::MemoryBlock>> expected;

    for (int i = 0; i < 120; ++i)
    {
        const auto name = "set/folder" + juce::String (i % 12) + "/sub/entry" + juce::String (i) + ".wav";
        const auto bytes = sampleBytes (i == 7 ? (size_t) (33 << 20) : (size_t) (1000 + 97 * i), i);
        writer.addEntry (bytes, name, juce::Time::getCurrentTime());
        expected.emplace_back (name, bytes);
    }

    const auto package = scratch / "many.zip";
    writePackage (writer, package, 6, 2);
    const ZipPackageReader zip (package);
    ASSERT_TRUE (zip.isValid());

    for (int run = 0; run < 3; ++run)
    {
        const auto target = scratch / ("out" + juce::String (run));
        ASSERT_TRUE (target.createDirectory());
        test::CountingProgress progress;
        ASSERT_TRUE (PackageExtractor::extractAll (zip, target, progress).wasOk()) << run;
        EXPECT_EQ (progress.polls, (int) expected.size());

        for (const auto& [name, bytes] : expected)
        {
            juce::MemoryBlock written;
            target.getChildFile (name).loadFileAsData (written);
            ASSERT_EQ (bytesOf (written), bytesOf (bytes)) << name;
        }
    }

    ZipPackageWriter twice;
    twice.addEntry (sampleBytes (5000, 1), "a/same.wav", juce::Time::getCurrentTime());
    twice.addEntry (sampleBytes (300, 2), "a/other.wav", juce::Time::getCurrentTime());
    twice.addEntry (sampleBytes (7000, 3), "a/same.wav", juce::Time::getCurrentTime());
    writePackage (twice, package, 6, 2);
    const auto last = scratch / "last";
    ASSERT_TRUE (last.createDirectory());
    test::CountingProgress progress;
    ASSERT_TRUE (PackageExtractor::extractAll (ZipPackageReader (package), last, progress).wasOk());
    juce::MemoryBlock same;
    last.getChildFile ("a/same.wav").loadFileAsData (same);
    EXPECT_EQ (bytesOf (same), bytesOf (sampleBytes (7000, 3)));

    test::CountingProgress cancelling (2);
    const auto cancelled = scratch / "cancelled";
    ASSERT_TRUE (cancelled.createDirectory());
    EXPECT_EQ (PackageExtractor::extractAll (zip, cancelled, cancelling).getErrorMessage(), ErrorCancelled);
    EXPECT_EQ (cancelling.polls, 3);
    EXPECT_LE (cancelled.findChildFiles (juce::File::findFiles, true).size(), 2);
}
