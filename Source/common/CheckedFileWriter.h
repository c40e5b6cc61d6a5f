#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <mutex>

namespace common
{
/** Writes one file so that it is either complete under its name or not there
    at all, and says so honestly.

    The bytes go to a hidden temporary file beside the target. commit() flushes,
    fsyncs and closes it, checks that the file on disk holds every byte meant,
    renames it over the target and fsyncs the folder. Every one of these steps
    is checked: a short write on a nearly full disk, a failed fsync or close
    fails the commit. On any failure, and when the writer goes without a
    commit, the temporary file is removed and the previous target stays.

    Not thread-safe: one writer is used by one thread at a time.
*/
class CheckedFileWriter
{
public:
    explicit CheckedFileWriter (const juce::File& target);

    /** Removes the temporary file unless commit() succeeded. */
    ~CheckedFileWriter();

    /** False when the temporary file could not be created; see getStatus(). */
    bool openedOk() const noexcept { return fd >= 0 && status.wasOk(); }

    /** The stream to write through (positionable, for headers written last). */
    juce::OutputStream& getStream() noexcept;

    /** A stream that forwards to getStream() without owning the file, for
        framework writers that delete the stream they are given. */
    std::unique_ptr<juce::OutputStream> createForwardingStream();

    /** The length of the file written so far (its furthest byte). */
    juce::int64 getWrittenLength();

    /** The first failure so far, or ok. */
    juce::Result getStatus() const { return status; }

    /** Makes the written bytes the target's content; see the class comment. */
    juce::Result commit();

    const juce::File& getTargetFile() const noexcept { return target; }
    const juce::File& getTemporaryFile() const noexcept { return temporary; }

    /** True for the names of the temporary files this class makes (and of
        the framework's temporary files, which earlier versions left), so that
        leftovers of a killed program can be recognised and removed. */
    static bool isTemporaryFileName (const juce::String& name);

    /** Writes a whole block of bytes as a file, checked as above. */
    static juce::Result writeFile (const juce::File& target, const void* data, size_t numBytes);

    /** Copies a regular file as a file, checked as above. */
    static juce::Result copyFile (const juce::File& source, const juce::File& target);

    //==============================================================================
    /** While one is alive, the commits made on its thread skip the fsync of
        the file and of its folder; every other step stays checked. Whoever
        makes one promises to sync the whole file system
        (FileSystemSync::syncFileSystemOf) and check the result before relying
        on the files or calling them done: on a USB stick one sync of the
        drive costs far less than one per file. */
    class ScopedDeferredSync
    {
    public:
        ScopedDeferredSync();
        ~ScopedDeferredSync();

        static bool isActive() noexcept;

        JUCE_DECLARE_NON_COPYABLE (ScopedDeferredSync)
    };

    //==============================================================================
    /** The CRC-32 and length of the bytes a commit put under its target's
        name, taken from the bytes as they were written (no second read). */
    struct Checksum
    {
        juce::uint32 crc = 0;
        juce::int64 size = -1; // -1: not known

        bool isKnown() const noexcept { return size >= 0; }
    };

    /** While one is alive, the writers made on its thread take the checksum
        of what they write, and their commits record it here: whoever reads
        the files back later (to catch a drive that returns other bytes than
        it took) need not read them once more to learn what they should hold.
        Commits may come from any thread; writers made elsewhere record nothing. */
    class ScopedChecksums
    {
    public:
        ScopedChecksums();
        ~ScopedChecksums();

        /** The checksum of the last commit to that target, or an unknown one. */
        Checksum find (const juce::File& target) const;

        /** The one alive on the calling thread, or null. */
        static ScopedChecksums* getActive() noexcept;

    private:
        friend class CheckedFileWriter;
        void record (const juce::File& target, Checksum checksum);

        ScopedChecksums* const previous;
        mutable std::mutex lock;
        std::map<juce::String, Checksum> checksums;

        JUCE_DECLARE_NON_COPYABLE (ScopedChecksums)
    };

    //==============================================================================
    /** The seam for testing failures of the disk: while one is alive, every
        checked write of the process behaves as if the disk were full after the
        given number of bytes, or fails at the given step. */
    class ScopedFault
    {
    public:
        enum class Step
        {
            write,
            flush,
            sync,
            close,
            rename
        };

        /** Fails writing once failAfterBytes more bytes have been written. */
        explicit ScopedFault (juce::int64 failAfterBytes);

        /** Fails the given step of the next commits. */
        explicit ScopedFault (Step step);

        /** Every byte at the given offset of a file is stored changed (its
            bits flipped), while the writer and its checksum see the bytes it
            was given: a drive that accepts every write and returns other bytes. */
        static std::unique_ptr<ScopedFault> corruptingByteAt (juce::int64 offset);

        ~ScopedFault();

    private:
        ScopedFault() = default;

        JUCE_DECLARE_NON_COPYABLE (ScopedFault)
    };

private:
    class RunningChecksum;
    class Stream;
    class ForwardingStream;

    bool fail (const juce::String& what, int error);
    void discard();

    juce::File target, temporary;
    ScopedChecksums* const checksums = ScopedChecksums::getActive();
    int fd = -1;
    juce::Result status = juce::Result::ok();
    std::unique_ptr<Stream> stream;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckedFileWriter)
};
} // namespace common
