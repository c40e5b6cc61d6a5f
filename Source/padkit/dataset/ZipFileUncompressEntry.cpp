#include "padkit/dataset/ZipFileUncompressEntry.h"

#include "common/CheckedFileWriter.h"

#include <libdeflate.h>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace padkit::dataset
{
bool hasSymbolicPart (const juce::File& root, const juce::File& folder)
{
    for (auto f = folder; f != root && f.isAChildOf (root); f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return true;

    return false;
}

namespace
{
    // Above this an entry streams through zlib: memory stays bounded.
    constexpr juce::int64 maxWholeEntryBytes = 32 << 20;

    enum class Inflated
    {
        ok,
        damaged,
        notWritten
    };

    /** Makes folder and the folders between it and root, root included. A
        folder another thread made meanwhile is as good as one made here;
        anything else in the way (a file, a link) is not. */
    bool createFolders (const juce::File& root, const juce::File& folder)
    {
        if (folder == root)
            return root.isDirectory() || root.createDirectory().wasOk() || root.isDirectory();

        if (! folder.isAChildOf (root) || ! createFolders (root, folder.getParentDirectory()))
            return false;

        struct stat info
        {
        };

        return ::mkdir (folder.getFullPathName().toRawUTF8(), 0777) == 0
               || (errno == EEXIST && ::lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode));
    }

    /** Inflates a deflated entry read whole from in and writes it to out;
        its size and CRC-32 must be the ones the package records. */
    Inflated inflateWholeEntry (const ZipPackageReader::Entry& entry, juce::InputStream& in, juce::OutputStream& out)
    {
        using Decompressor = std::unique_ptr<libdeflate_decompressor, decltype (&libdeflate_free_decompressor)>;
        thread_local Decompressor decompressor (nullptr, &libdeflate_free_decompressor);

        if (decompressor == nullptr)
            decompressor.reset (libdeflate_alloc_decompressor());

        juce::HeapBlock<char> deflated ((size_t) entry.compressedSize + 1), inflated ((size_t) entry.uncompressedSize + 1);

        if (decompressor == nullptr)
            return Inflated::damaged;

        for (juce::int64 done = 0; done < entry.compressedSize;)
        {
            const auto n = in.read (deflated + done, (int) (entry.compressedSize - done));

            if (n <= 0)
                return Inflated::damaged;

            done += n;
        }

        // The output must fill exactly the recorded size: more or less is a damaged entry.
        if (libdeflate_deflate_decompress (decompressor.get(), deflated, (size_t) entry.compressedSize, inflated, (size_t) entry.uncompressedSize, nullptr) != LIBDEFLATE_SUCCESS
            || libdeflate_crc32 (0, inflated, (size_t) entry.uncompressedSize) != entry.crc)
            return Inflated::damaged;

        return out.write (inflated, (size_t) entry.uncompressedSize) ? Inflated::ok : Inflated::notWritten;
    }
} // namespace

juce::Result ZipFileUncompressEntry (const ZipPackageReader& zip, int index, const juce::File& targetFolder, bool overwriteFiles, bool followSymlinks)
{
    const auto* entry = zip.getEntry (index);

    if (entry == nullptr)
        return juce::Result::fail ("Failed to open the zip file for reading");

    const auto name = entry->filename.replaceCharacter ('\\', '/');

    if (name.isEmpty())
        return juce::Result::ok();

    const auto target = targetFolder.getChildFile (name);

    if (name.startsWithChar ('/') || ! target.isAChildOf (targetFolder))
        return juce::Result::fail ("Entry " + name + " is outside the target directory");

    if (name.endsWithChar ('/'))
        return target.createDirectory();

    // Links are never created: a later entry written through one could land anywhere.
    if (entry->isSymbolicLink)
        return juce::Result::fail ("Entry " + name + " is a symbolic link");

    // A small deflated entry is inflated whole by libdeflate, at about twice
    // the speed of streaming it; a large one streams, so memory stays bounded.
    const auto inflateWhole = entry->method == 8 && entry->uncompressedSize <= maxWholeEntryBytes
                              && entry->compressedSize <= maxWholeEntryBytes;
    const auto in = inflateWhole ? zip.createRawStreamForEntry (index) : zip.createStreamForEntry (index);

    if (in == nullptr)
        return juce::Result::fail ("Failed to open the zip file for reading");

    if (target.exists())
    {
        if (! overwriteFiles)
            return juce::Result::ok();

        if (! target.deleteFile())
            return juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());
    }

    if (! followSymlinks && hasSymbolicPart (targetFolder, target.getParentDirectory()))
        return juce::Result::fail ("Parent directory leads through symlink for target file: " + target.getFullPathName());

    if (! createFolders (targetFolder, target.getParentDirectory()))
        return juce::Result::fail ("Failed to create target folder: " + target.getParentDirectory().getFullPathName());

    {
        // Checked to the last byte and fsync: the extracted set replaces the
        // user's data set, so it must be whole on the disk first.
        common::CheckedFileWriter file (target);
        auto& out = file.getStream();

        if (! file.openedOk())
            return juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());

        if (inflateWhole)
        {
            if (const auto inflated = inflateWholeEntry (*entry, *in, out); inflated != Inflated::ok)
                return juce::Result::fail (inflated == Inflated::damaged ? "Entry " + name + " is damaged" : juce::String ("write"));

            if (file.commit().failed())
                return juce::Result::fail ("write");
        }
        else
        {
            constexpr int blockSize = 65536;
            juce::HeapBlock<char> block (blockSize);
            juce::int64 total = 0;
            juce::uint32 checksum = 0;

            // Bounded by the declared size while inflating: an entry that inflates
            // far beyond it would otherwise fill the disk before being found out.
            for (;;)
            {
                const auto numRead = in->read (block, (int) juce::jmin ((juce::int64) blockSize, entry->uncompressedSize - total + 1));

                if (numRead <= 0)
                    break;

                if (total + numRead > entry->uncompressedSize)
                    return juce::Result::fail ("Entry " + name + " is damaged");

                if (! out.write (block, (size_t) numRead))
                    return juce::Result::fail ("write");

                total += numRead;
                checksum = libdeflate_crc32 (checksum, block.get(), (size_t) numRead);
            }

            if (total != entry->uncompressedSize || entry->crc != checksum)
                return juce::Result::fail ("Entry " + name + " is damaged");

            if (file.commit().failed())
                return juce::Result::fail ("write");
        }
    }

    target.setCreationTime (entry->fileTime);
    target.setLastModificationTime (entry->fileTime);
    target.setLastAccessTime (entry->fileTime);
    return juce::Result::ok();
}
} // namespace padkit::dataset
