/*
 * Tests common::CheckedFileWriter and the writers built on it by arming a fault, either after a
 * byte count or at one commit step (write, flush, sync, close, rename), and checking that the
 * write fails, the target keeps its earlier bytes and no other file is left in the folder. The
 * same fault table runs through a plain byte write, a JSON record, a sample conversion, a copy and
 * a trimmed WAV. Other tests check exact bytes, which names count as temporary, and that checksums
 * gathered inside a ScopedChecksums scope match a CRC-32 of the finished file. Each fault and
 * checksum scope is held in a local object, so it covers only the calls made while that object
 * lives.
 */
#include "common/CheckedFileWriter.h"
#include "common/AudioFileTools.h"
#include "common/FileCopy.h"
#include "common/JsonFile.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <zlib.h>

namespace
{
using Fault = common::CheckedFileWriter::ScopedFault;

/** How a fault is armed: after a number of bytes, or at one step of the commit. */
struct FaultCase
{
    // Also becomes the test's name once the characters gtest rejects are dropped.
    const char* name;
    juce::int64 failAfterBytes; // -1: use the step
    // Byte-count cases carry Step::write here, but arm never passes the step on for them.
    Fault::Step step;
};

// A non-negative count, zero included, picks the byte-count constructor; anything else picks the
// step. So "disk full at once" (0) arms a failure before the first byte, and "rename fails" (-1)
// arms Step::rename.
std::unique_ptr<Fault> arm (const FaultCase& c)
{
    return c.failAfterBytes >= 0 ? std::make_unique<Fault> (c.failAfterBytes)
                                 : std::make_unique<Fault> (c.step);
}

// In the first test the new payload is 100000 bytes, so all four byte counts fall short of it and
// that write is cut off part way.
const FaultCase faultCases[] = {
    { "disk full at once", 0, Fault::Step::write },
    { "short write after 1 byte", 1, Fault::Step::write },
    { "full after 100 bytes", 100, Fault::Step::write },
    { "full after 70000 bytes", 70000, Fault::Step::write },
    { "ENOSPC at flush", -1, Fault::Step::flush },
    { "EIO at fsync", -1, Fault::Step::sync },
    { "EIO at close", -1, Fault::Step::close },
    { "rename fails", -1, Fault::Step::rename },
};

// gtest builds a new fixture for each test and parameter, so every case starts with its own empty
// temporary folder.
class CheckedWrites : public ::testing::TestWithParam<FaultCase>
{
protected:
    test::ScopedTempDir dir;

    /** The folder's entries other than the given file: must stay empty. */
    juce::StringArray strayFiles (const juce::File& except) const
    {
        juce::StringArray names;

        // Walks the folder recursively, files only, skipping the given file and everything under
        // sources. With an empty File as the argument, only the sources folder is skipped.
        for (const auto& entry : juce::RangedDirectoryIterator (dir.get(), true, "*", juce::File::findFiles))
            if (entry.getFile() != except && ! entry.getFile().isAChildOf (dir / "sources"))
                names.add (entry.getFile().getFileName());

        return names;
    }

    // The same seed always gives the same bytes, and seeds 1 and 2 give different blocks, so
    // comparing afterwards shows which content survived.
    static juce::MemoryBlock bytes (size_t n, int seed)
    {
        juce::MemoryBlock block (n);
        juce::Random random (seed);

        for (size_t i = 0; i < n; ++i)
            static_cast<char*> (block.getData())[i] = (char) random.nextInt (256);

        return block;
    }

    /** A readable source WAV, kept apart from the folder under test. */
    juce::File sourceWav (int frames) const
    {
        // Kept under sources so strayFiles does not count it as a leftover.
        const auto file = (dir / "sources").getChildFile ("source.wav");
        file.getParentDirectory().createDirectory();
        juce::AudioBuffer<float> buffer (2, frames);

        for (int i = 0; i < frames; ++i)
            buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.01f));

        juce::WavAudioFormat format;
        // The file is 96 kHz, 24-bit stereo, the format the conversion below targets. The header
        // is finished when the unique_ptr deletes the writer on return.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 96000.0, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return file;
    }
};
} // namespace

// Whatever step fails, the operation fails, the previous file stays exactly as
// it was, and no temporary file is left behind.
TEST_P (CheckedWrites, FailureKeepsThePreviousFileAndLeavesNothingBehind)
{
    const auto target = dir / "model.json";
    const auto previous = bytes (30811, 1);
    // Written with JUCE's own call before any fault is armed, so this setup cannot fail because of
    // the fault.
    ASSERT_TRUE (target.replaceWithData (previous.getData(), previous.getSize()));

    const auto next = bytes (100000, 2);
    juce::Result result = juce::Result::ok();

    {
        // The fault is released at the end of the block, before the file is read back and the
        // folder listed.
        const auto fault = arm (GetParam());
        result = common::CheckedFileWriter::writeFile (target, next.getData(), next.getSize());
    }

    EXPECT_TRUE (result.failed());
    juce::MemoryBlock after;
    target.loadFileAsData (after);
    // A byte-for-byte match, so a partly replaced or truncated file fails this check.
    EXPECT_TRUE (after == previous);
    // The listing is taken a second time only to print the names of any leftovers.
    EXPECT_TRUE (strayFiles (target).isEmpty()) << strayFiles (target).joinIntoString (", ");
}

TEST_P (CheckedWrites, JsonRecordWriteFailsHonestly)
{
    const auto target = dir / "model.json";
    // This first record is written before the fault is armed, so it is the content that must
    // survive.
    ASSERT_TRUE (common::JsonFile::writeAtomically (target, juce::JSON::parse (R"({"favorite": 3})")).wasOk());
    const auto before = target.loadFileAsString();

    // Armed after the first record is in place and kept until the test ends.
    const auto fault = arm (GetParam());
    juce::Array<juce::var> big;

    for (int i = 0; i < 2000; ++i)
        big.add ("a fairly long value number " + juce::String (i));

    EXPECT_TRUE (common::JsonFile::writeAtomically (target, big).failed());
    EXPECT_EQ (target.loadFileAsString(), before);
    EXPECT_TRUE (strayFiles (target).isEmpty());
}

TEST_P (CheckedWrites, SampleConversionCopyAndTrimFailWithoutAPartialWav)
{
    const auto source = sourceWav (48000);
    common::AudioFileTools::SourceProfile profile;
    // The reader is opened before any fault exists, so all three failures below come from the
    // writes.
    auto reader = common::AudioFileTools::tryToOpenFile (source, &profile);
    ASSERT_NE (reader, nullptr);

    const auto converted = dir / "Kick.wav";
    const auto copied = dir / "Copy.wav";
    const auto trimmed = dir / "Trim.wav";

    {
        // Each of the three operations runs under its own fault object, armed anew and released at
        // the end of its block.
        const auto fault = arm (GetParam());
        EXPECT_TRUE (common::AudioFileTools::convertTo2chWav (reader.get(), converted, 96000.0, 24, nullptr).failed());
    }
    {
        const auto fault = arm (GetParam());
        EXPECT_FALSE (common::FileCopy::copy (source, copied));
    }
    {
        const auto fault = arm (GetParam());
        EXPECT_TRUE (common::AudioFileTools::createTrimmedWav (source, { 100, 40000 }, trimmed).failed());
    }

    // An empty File excludes nothing, so Kick.wav, Copy.wav and Trim.wav must all be absent.
    EXPECT_TRUE (strayFiles ({}).isEmpty()) << strayFiles ({}).joinIntoString (", ");
}

// Keeps only letters and digits, so "disk full at once" becomes "diskfullatonce" and "ENOSPC at
// flush" becomes "ENOSPCatflush".
INSTANTIATE_TEST_SUITE_P (Faults, CheckedWrites, ::testing::ValuesIn (faultCases), [] (const auto& testInfo)
                          { return juce::String (testInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });

TEST (CheckedFileWriter, WritesExactlyTheBytesAndRecognisesItsTemporaryNames)
{
    test::ScopedTempDir dir;
    const auto target = dir / "bankcollection.json";
    const juce::String text ("{\"bankcollection\": []}");

    ASSERT_TRUE (common::CheckedFileWriter::writeFile (target, text.toRawUTF8(), text.getNumBytesAsUTF8()).wasOk());
    EXPECT_EQ (target.loadFileAsString(), text);

    // A copy (by the kernel where it can) holds exactly the source's bytes.
    juce::MemoryBlock large (3 << 20);
    juce::Random (5).fillBitsRandomly (large.getData(), large.getSize());
    ASSERT_TRUE ((dir / "source.wav").replaceWithData (large.getData(), large.getSize()));
    ASSERT_TRUE (common::CheckedFileWriter::copyFile (dir / "source.wav", dir / "copy.wav").wasOk());
    juce::MemoryBlock copied;
    (dir / "copy.wav").loadFileAsData (copied);
    EXPECT_TRUE (copied == large);

    common::CheckedFileWriter writer (dir / "Kick.wav");
    ASSERT_TRUE (writer.openedOk());
    EXPECT_TRUE (common::CheckedFileWriter::isTemporaryFileName (writer.getTemporaryFile().getFileName()));
    EXPECT_TRUE (common::CheckedFileWriter::isTemporaryFileName (".model_temp5f3a9c1e.json")); // the framework's own
    // Together these two names show that a _temp part alone, or a leading dot alone, is not enough
    // to count as temporary.
    EXPECT_FALSE (common::CheckedFileWriter::isTemporaryFileName ("Kick_temp1.wav"));
    EXPECT_FALSE (common::CheckedFileWriter::isTemporaryFileName (".hidden.wav"));
}

// The checksum a writer takes on the way is the CRC-32 of what the file ends
// up holding, whatever the order of the writes (a header written again at
// its end, a trimmed copy, a copy); where it cannot know, it says so, and a
// byte the drive stores changed makes the file differ from it.
TEST (CheckedFileWriter, ChecksumTakenWhileWritingIsThatOfTheFile)
{
    test::ScopedTempDir dir;
    using Checksum = common::CheckedFileWriter::Checksum;

    // The reference value: zlib's CRC-32 started from 0 over the whole file, together with its
    // byte size.
    const auto crcOf = [] (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto crc = ::crc32 (0, static_cast<const Bytef*> (bytes.getData()), (uInt) bytes.getSize());
        return Checksum{ (juce::uint32) crc, (juce::int64) bytes.getSize() };
    };

    juce::MemoryBlock body (300000);
    juce::Random random (7);
    random.fillBitsRandomly (body.getData(), body.getSize());

    // Returns the commit result; the writer is destroyed when the lambda returns.
    const auto writeWith = [&] (const juce::File& target, const std::function<void (juce::OutputStream&)>& write)
    {
        common::CheckedFileWriter writer (target);
        write (writer.getStream());
        return writer.commit().wasOk();
    };

    const struct
    {
        const char* name;
        std::function<void (juce::OutputStream&)> write;
        // Whether the writer is expected to report a checksum for that pattern of writes.
        bool known;
    } cases[] = {
        { "in order", [&] (juce::OutputStream& out)
          { out.write (body.getData(), body.getSize()); },
          true },
        { "small pieces", [&] (juce::OutputStream& out)
          {
              for (size_t i = 0; i < body.getSize(); i += 1000)
                  out.write (static_cast<const char*> (body.getData()) + i, juce::jmin ((size_t) 1000, body.getSize() - i));
          },
          true },
        { "header written again", [&] (juce::OutputStream& out)
          {
              // The file ends as the int 123456 followed by the body; the placeholder written
              // first never survives.
              out.writeInt (0);
              out.write (body.getData(), body.getSize());
              out.setPosition (0);
              out.writeInt (123456);
          },
          true },
        { "short file with a gap", [&] (juce::OutputStream& out)
          {
              // Nothing is written before offset 100, so the file ends up 104 bytes long.
              out.setPosition (100);
              out.writeInt (42);
          },
          true },
        { "body written again", [&] (juce::OutputStream& out)
          {
              out.write (body.getData(), body.getSize());
              // Writes four bytes in the middle of data already written; this is the case where
              // the writer is expected to report no checksum.
              out.setPosition (200000);
              out.writeInt (1);
          },
          false },
    };

    for (const auto& c : cases)
    {
        // A fresh scope for each case, so a lookup sees only the checksums taken in that case.
        const common::CheckedFileWriter::ScopedChecksums checksums;
        const auto target = dir.get().getChildFile (c.name);
        ASSERT_TRUE (writeWith (target, c.write)) << c.name;

        const auto taken = checksums.find (target);
        EXPECT_EQ (taken.isKnown(), c.known) << c.name;

        if (c.known)
        {
            EXPECT_EQ (taken.size, crcOf (target).size) << c.name;
            EXPECT_EQ (taken.crc, crcOf (target).crc) << c.name;
        }
    }

    // The device export's writes: a copy and a trimmed copy.
    {
        const common::CheckedFileWriter::ScopedChecksums checksums;
        const auto source = dir / "source.wav";
        ASSERT_TRUE (writeWith (source, [&] (juce::OutputStream& out)
                                { out.write (body.getData(), body.getSize()); }));
        juce::AudioBuffer<float> buffer (2, 50000);
        buffer.clear();
        buffer.setSample (0, 1000, 0.5f);
        // Written with a plain FileOutputStream, not a checked writer, so it has no recorded
        // checksum (checked below).
        const auto wav = dir / "tone.wav";
        {
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (wav), 96000.0, 2, 24, {}, 0));
            writer->writeFromAudioSampleBuffer (buffer, 0, 50000);
        }

        ASSERT_TRUE (common::FileCopy::copy (source, dir / "copy.wav"));
        ASSERT_TRUE (common::AudioFileTools::createTrimmedWav (wav, { 100, 49000 }, dir / "trimmed.wav").wasOk());

        for (auto name : { "copy.wav", "trimmed.wav" })
        {
            EXPECT_EQ (checksums.find (dir / name).crc, crcOf (dir / name).crc) << name;
            EXPECT_EQ (checksums.find (dir / name).size, crcOf (dir / name).size) << name;
        }

        // A file no checked writer wrote has none.
        EXPECT_FALSE (checksums.find (wav).isKnown());
    }

    // A drive that stores a byte changed: the file no longer matches.
    const common::CheckedFileWriter::ScopedChecksums checksums;
    const auto target = dir / "changed.wav";
    {
        // Byte 150000 lies inside the 300000-byte body. The size still matches, but the recorded
        // CRC no longer matches the bytes on disk.
        const auto fault = common::CheckedFileWriter::ScopedFault::corruptingByteAt (150000);
        ASSERT_TRUE (writeWith (target, [&] (juce::OutputStream& out)
                                { out.write (body.getData(), body.getSize()); }));
    }
    EXPECT_TRUE (checksums.find (target).isKnown());
    EXPECT_EQ (checksums.find (target).size, crcOf (target).size);
    EXPECT_NE (checksums.find (target).crc, crcOf (target).crc);
}
