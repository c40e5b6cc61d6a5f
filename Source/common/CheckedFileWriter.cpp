#include "common/CheckedFileWriter.h"

#include "common/FileSystemSync.h"

#include <libdeflate.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common
{
namespace
{
    constexpr size_t bufferSize = 65536;

    // The test seam: a budget of bytes (-1: none), a step that fails (-1:
    // none) and an offset whose byte is stored changed (-1: none).
    std::atomic<juce::int64> faultBytesLeft{ -1 };
    std::atomic<int> faultStep{ -1 };
    std::atomic<juce::int64> faultCorruptOffset{ -1 };

    bool stepFails (CheckedFileWriter::ScopedFault::Step step)
    {
        return faultStep.load() == (int) step;
    }

    bool anyFaultArmed()
    {
        return faultBytesLeft.load() >= 0 || faultStep.load() >= 0 || faultCorruptOffset.load() >= 0;
    }

    /** How many of n bytes the disk takes now: all of them unless a fault
        budget is running out. */
    size_t bytesTheDiskTakes (size_t n)
    {
        for (;;)
        {
            auto left = faultBytesLeft.load();

            if (left < 0)
                return n;

            const auto allowed = (juce::int64) juce::jmin ((juce::int64) n, left);

            if (faultBytesLeft.compare_exchange_weak (left, left - allowed))
                return (size_t) allowed;
        }
    }

    juce::String makeTemporaryName (const juce::File& target, juce::Random& random)
    {
        // A hidden name beside the target, cut so that it stays a legal name
        // however long the target's name is.
        auto stem = target.getFileNameWithoutExtension();
        auto extension = target.getFileExtension();

        while (stem.getNumBytesAsUTF8() > 100)
            stem = stem.dropLastCharacters (1);

        while (extension.getNumBytesAsUTF8() > 40)
            extension = extension.dropLastCharacters (1);

        return "." + stem + "_temp" + juce::String::toHexString (random.nextInt()) + extension;
    }
} // namespace

//==============================================================================
/** The CRC-32 of a file as it is written. The first bytes (where headers are
    written again once their sizes are known) are mirrored and summed at the
    end; everything after them is summed as it is appended. A write that goes
    back beyond the mirrored head, or leaves a gap, makes the sum unknown. */
class CheckedFileWriter::RunningChecksum
{
public:
    void add (const char* data, size_t numBytes, juce::int64 offset)
    {
        if (! valid)
            return;

        const auto end = offset + (juce::int64) numBytes;

        if (offset < headBytes)
        {
            const auto n = (size_t) (juce::jmin (end, headBytes) - offset);
            std::memcpy (head + offset, data, n);
            data += n;
            offset += (juce::int64) n;
        }

        if (offset >= end)
            return;

        if (offset != tailEnd)
        {
            valid = false;
            return;
        }

        tailCrc = libdeflate_crc32 (tailCrc, data, (size_t) (end - offset));
        tailEnd = end;
    }

    Checksum get (juce::int64 fileLength) const
    {
        if (! valid || (fileLength > headBytes && fileLength != tailEnd))
            return {};

        const auto headLength = (size_t) juce::jmin (fileLength, headBytes);
        const auto headCrc = libdeflate_crc32 (0, head, headLength);
        const auto tailLength = fileLength - (juce::int64) headLength;

        return { (juce::uint32) crc32_combine64 (headCrc, tailCrc, (z_off64_t) tailLength), fileLength };
    }

private:
    static constexpr juce::int64 headBytes = 65536;

    char head[headBytes] = {}; // a gap in the head reads back as zeros, as here
    juce::uint32 tailCrc = 0;
    juce::int64 tailEnd = headBytes;
    bool valid = true;
};

//==============================================================================
class CheckedFileWriter::Stream : public juce::OutputStream
{
public:
    explicit Stream (CheckedFileWriter& o)
        : owner (o)
        , buffer (bufferSize)
    {
        if (owner.checksums != nullptr)
            checksum = std::make_unique<RunningChecksum>();
    }

    bool write (const void* data, size_t numBytes) override
    {
        if (owner.status.failed())
            return false;

        auto* source = static_cast<const char*> (data);

        while (numBytes > 0)
        {
            if (used == bufferSize && ! flushBuffer())
                return false;

            // Large blocks (sample copies) go straight to the file, once
            // what a header left in the buffer has been topped up and written.
            if (used == 0 && numBytes >= bufferSize)
                return writeAt (source, numBytes, bufferStart) && advance (numBytes);

            const auto chunk = juce::jmin (numBytes, bufferSize - used);
            std::memcpy (buffer.get() + used, source, chunk);
            used += chunk;
            source += chunk;
            numBytes -= chunk;
        }

        return true;
    }

    juce::int64 getPosition() override { return bufferStart + (juce::int64) used; }

    bool setPosition (juce::int64 position) override
    {
        if (position < 0 || ! flushBuffer())
            return false;

        bufferStart = position;
        return true;
    }

    void flush() override { flushBuffer(); }

    bool flushBuffer()
    {
        if (owner.status.failed())
            return false;

        if (used == 0)
            return true;

        const auto ok = writeAt (buffer.get(), used, bufferStart);
        const auto n = used;
        used = 0;
        return ok && advance (n);
    }

    /** The length the file must have: the furthest byte written. */
    juce::int64 getExtent() const noexcept { return extent; }

    /** Notes n bytes the kernel copied into the file at the current
        position, with nothing buffered. */
    void wroteDirectly (juce::int64 n, Checksum ofAllSoFar)
    {
        jassert (used == 0 && bufferStart == ofAllSoFar.size - n);
        bufferStart += n;
        extent = juce::jmax (extent, bufferStart);
        copiedChecksum = ofAllSoFar;
    }

    /** What the file holds, if a checksum is taken and known. */
    Checksum getChecksum() const
    {
        if (checksum == nullptr)
            return {};

        return copiedChecksum.isKnown() ? copiedChecksum : checksum->get (extent);
    }

private:
    bool advance (size_t n)
    {
        bufferStart += (juce::int64) n;
        return true;
    }

    bool writeAt (const char* data, size_t numBytes, juce::int64 offset)
    {
        // Summed as given: a drive that stores something else is what the sum is for.
        if (checksum != nullptr)
            checksum->add (data, numBytes, offset);

        if (const auto corruptAt = faultCorruptOffset.load(); corruptAt >= offset && corruptAt < offset + (juce::int64) numBytes)
        {
            juce::HeapBlock<char> changed (numBytes);
            std::memcpy (changed.get(), data, numBytes);
            changed[(size_t) (corruptAt - offset)] = (char) ~changed[(size_t) (corruptAt - offset)];
            return storeAt (changed.get(), numBytes, offset);
        }

        return storeAt (data, numBytes, offset);
    }

    // Loops over short writes; a write that takes nothing is a full disk.
    bool storeAt (const char* data, size_t numBytes, juce::int64 offset)
    {
        size_t done = 0;

        while (done < numBytes)
        {
            const auto allowed = bytesTheDiskTakes (numBytes - done);

            if (allowed == 0)
                return owner.fail ("write", ENOSPC);

            const auto n = ::pwrite (owner.fd, data + done, allowed, (off_t) (offset + (juce::int64) done));

            if (n < 0 && errno == EINTR)
                continue;

            if (n < 0)
                return owner.fail ("write", errno);

            if (n == 0)
                return owner.fail ("write", ENOSPC);

            done += (size_t) n;
        }

        extent = juce::jmax (extent, offset + (juce::int64) numBytes);
        return true;
    }

    CheckedFileWriter& owner;
    std::unique_ptr<RunningChecksum> checksum;
    Checksum copiedChecksum; // of a file the kernel copied
    juce::HeapBlock<char> buffer;
    size_t used = 0;
    juce::int64 bufferStart = 0;
    juce::int64 extent = 0;
};

//==============================================================================
class CheckedFileWriter::ForwardingStream : public juce::OutputStream
{
public:
    explicit ForwardingStream (juce::OutputStream& s)
        : target (s)
    {
    }

    bool write (const void* data, size_t numBytes) override { return target.write (data, numBytes); }
    juce::int64 getPosition() override { return target.getPosition(); }
    bool setPosition (juce::int64 position) override { return target.setPosition (position); }
    void flush() override { target.flush(); }

private:
    juce::OutputStream& target;
};

//==============================================================================
CheckedFileWriter::CheckedFileWriter (const juce::File& targetFile)
    : target (targetFile)
    , stream (std::make_unique<Stream> (*this))
{
    juce::Random random;

    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        temporary = target.getSiblingFile (makeTemporaryName (target, random));
        fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);

        if (fd < 0 && errno != EEXIST)
            break;
    }

    if (fd < 0)
    {
        status = juce::Result::fail ("cannot create " + temporary.getFullPathName() + ": " + juce::String (std::strerror (errno)));
        temporary = juce::File();
    }
}

CheckedFileWriter::~CheckedFileWriter()
{
    discard();
}

juce::OutputStream& CheckedFileWriter::getStream() noexcept
{
    return *stream;
}

std::unique_ptr<juce::OutputStream> CheckedFileWriter::createForwardingStream()
{
    return std::make_unique<ForwardingStream> (*stream);
}

juce::int64 CheckedFileWriter::getWrittenLength()
{
    stream->flushBuffer();
    return stream->getExtent();
}

bool CheckedFileWriter::fail (const juce::String& what, int error)
{
    if (status.wasOk())
        status = juce::Result::fail ("cannot " + what + " " + target.getFullPathName() + ": " + juce::String (std::strerror (error)));

    return false;
}

void CheckedFileWriter::discard()
{
    if (fd >= 0)
    {
        ::close (fd);
        fd = -1;
    }

    if (! committed && temporary != juce::File())
        ::unlink (temporary.getFullPathName().toRawUTF8());
}

juce::Result CheckedFileWriter::commit()
{
    if (committed)
        return juce::Result::ok();

    if (fd < 0 && status.wasOk())
        fail ("write", EBADF);

    if (status.wasOk() && ! stream->flushBuffer())
        jassert (status.failed());

    if (status.wasOk() && stepFails (ScopedFault::Step::flush))
        fail ("flush", ENOSPC);

    const auto syncNow = ! ScopedDeferredSync::isActive();

    if (status.wasOk() && (stepFails (ScopedFault::Step::sync) || (syncNow && ::fsync (fd) != 0)))
        fail ("sync", stepFails (ScopedFault::Step::sync) ? EIO : errno);

    // Deferred: the writing to the device starts now, while the next file is
    // written, so the one sync at the end has less left to wait for.
    if (status.wasOk() && ! syncNow)
        ::sync_file_range (fd, 0, 0, SYNC_FILE_RANGE_WRITE);

    if (status.wasOk())
    {
        // close() is where network and FUSE file systems report lost writes.
        const auto closed = ::close (fd);
        const auto error = errno;
        fd = -1;

        if (closed != 0 || stepFails (ScopedFault::Step::close))
            fail ("close", closed != 0 ? error : EIO);
    }

    if (status.wasOk())
    {
        struct stat info
        {
        };

        if (::stat (temporary.getFullPathName().toRawUTF8(), &info) != 0)
            fail ("check", errno);
        else if ((juce::int64) info.st_size != stream->getExtent())
            fail ("write all of", ENOSPC);
    }

    if (status.wasOk())
    {
        if (stepFails (ScopedFault::Step::rename))
            fail ("replace", EIO);
        else if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            fail ("replace", errno);
        else
            committed = true;
    }

    if (committed && checksums != nullptr)
        checksums->record (target, stream->getChecksum());

    if (! committed)
    {
        discard();
        return status;
    }

    // The rename itself must be on the disk before anything relies on it
    // (such as deleting the samples the new file no longer names).
    if (syncNow && ! FileSystemSync::syncFolderEntries (target.getParentDirectory()))
        fail ("sync the folder of", errno);

    return status;
}

bool CheckedFileWriter::isTemporaryFileName (const juce::String& name)
{
    if (! name.startsWithChar ('.'))
        return false;

    const auto marker = name.lastIndexOf ("_temp");

    if (marker < 1)
        return false;

    auto rest = name.substring (marker + 5);
    const auto dot = rest.indexOfChar ('.');
    const auto digits = dot < 0 ? rest : rest.substring (0, dot);

    return digits.isNotEmpty() && digits.containsOnly ("0123456789abcdefABCDEF");
}

juce::Result CheckedFileWriter::writeFile (const juce::File& target, const void* data, size_t numBytes)
{
    CheckedFileWriter writer (target);

    if (! writer.openedOk())
        return writer.getStatus();

    writer.getStream().write (data, numBytes);
    return writer.commit();
}

juce::Result CheckedFileWriter::copyFile (const juce::File& source, const juce::File& target)
{
    // O_NONBLOCK: a FIFO must not hold us up; only regular files are copied.
    const auto in = ::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (in < 0)
        return juce::Result::fail ("cannot open " + source.getFullPathName() + ": " + juce::String (std::strerror (errno)));

    struct stat info
    {
    };

    if (::fstat (in, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (in);
        return juce::Result::fail (source.getFullPathName() + " is not a regular file");
    }

    CheckedFileWriter writer (target);
    juce::int64 copied = 0;
    auto readFailed = false;

    // The kernel copies the bytes itself where it can, as cp does: they never
    // pass through our memory to get there. A checksum to take is then taken
    // of the source's bytes, read in turn from the page cache. Where the
    // kernel cannot (another file system, as a USB drive usually is) it
    // copies nothing and the bytes go through our buffer below. While a fault
    // stands in for the disk, every byte goes through our writes, which the
    // fault sees.
    if (writer.openedOk() && ! anyFaultArmed())
    {
        constexpr juce::int64 blockSize = 1 << 20;
        juce::HeapBlock<char> block (writer.checksums != nullptr ? blockSize : 0);
        juce::uint32 crc = 0;

        for (;;)
        {
            const auto offset = (off_t) copied;
            auto sourceOffset = offset;
            const auto n = ::copy_file_range (in, &sourceOffset, writer.fd, nullptr, (size_t) blockSize, 0);

            if (n < 0 && errno == EINTR)
                continue;

            if (n > 0 && writer.checksums != nullptr)
            {
                if (::pread (in, block.get(), (size_t) n, offset) != n)
                {
                    ::close (in);
                    return juce::Result::fail ("cannot read all of " + source.getFullPathName());
                }

                crc = (juce::uint32) libdeflate_crc32 (crc, block.get(), (size_t) n);
            }

            if (n > 0)
            {
                copied += n;
                writer.stream->wroteDirectly (n, { crc, copied });
                continue;
            }

            // Nothing copied and not possible here: the ordinary way from the start.
            if (copied == 0 && ((n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) || (n == 0 && info.st_size > 0)))
                break;

            if (n < 0)
                writer.fail ("write", errno);

            ::close (in);

            if (writer.openedOk() && copied != (juce::int64) info.st_size)
                return juce::Result::fail ("cannot read all of " + source.getFullPathName());

            return writer.commit();
        }
    }

    juce::HeapBlock<char> buffer (1 << 20);

    while (writer.openedOk())
    {
        const auto n = ::read (in, buffer.get(), 1 << 20);

        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0)
            readFailed = true;

        if (n <= 0 || ! writer.getStream().write (buffer.get(), (size_t) n))
            break;

        copied += n;
    }

    ::close (in);

    if (readFailed || (writer.openedOk() && copied != (juce::int64) info.st_size))
        return juce::Result::fail ("cannot read all of " + source.getFullPathName());

    return writer.commit();
}

//==============================================================================
namespace
{
    thread_local int deferredSyncDepth = 0;
} // namespace

CheckedFileWriter::ScopedDeferredSync::ScopedDeferredSync() { ++deferredSyncDepth; }
CheckedFileWriter::ScopedDeferredSync::~ScopedDeferredSync() { --deferredSyncDepth; }
bool CheckedFileWriter::ScopedDeferredSync::isActive() noexcept { return deferredSyncDepth > 0; }

//==============================================================================
namespace
{
    thread_local CheckedFileWriter::ScopedChecksums* activeChecksums = nullptr;
} // namespace

CheckedFileWriter::ScopedChecksums::ScopedChecksums()
    : previous (activeChecksums)
{
    activeChecksums = this;
}

CheckedFileWriter::ScopedChecksums::~ScopedChecksums()
{
    activeChecksums = previous;
}

CheckedFileWriter::ScopedChecksums* CheckedFileWriter::ScopedChecksums::getActive() noexcept
{
    return activeChecksums;
}

CheckedFileWriter::Checksum CheckedFileWriter::ScopedChecksums::find (const juce::File& target) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = checksums.find (target.getFullPathName());
    return found != checksums.end() ? found->second : Checksum();
}

void CheckedFileWriter::ScopedChecksums::record (const juce::File& target, Checksum checksum)
{
    const std::lock_guard<std::mutex> guard (lock);
    checksums[target.getFullPathName()] = checksum;
}

//==============================================================================
CheckedFileWriter::ScopedFault::ScopedFault (juce::int64 failAfterBytes)
{
    faultBytesLeft = juce::jmax ((juce::int64) 0, failAfterBytes);
}

CheckedFileWriter::ScopedFault::ScopedFault (Step step)
{
    if (step == Step::write)
        faultBytesLeft = 0;
    else
        faultStep = (int) step;
}

std::unique_ptr<CheckedFileWriter::ScopedFault> CheckedFileWriter::ScopedFault::corruptingByteAt (juce::int64 offset)
{
    std::unique_ptr<ScopedFault> fault (new ScopedFault());
    faultCorruptOffset = juce::jmax ((juce::int64) 0, offset);
    return fault;
}

CheckedFileWriter::ScopedFault::~ScopedFault()
{
    faultBytesLeft = -1;
    faultStep = -1;
    faultCorruptOffset = -1;
}
} // namespace common
