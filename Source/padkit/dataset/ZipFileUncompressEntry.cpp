#include "padkit/dataset/ZipFileUncompressEntry.h"

#include "common/CheckedFileWriter.h"

#include <zlib.h>

namespace padkit::dataset
{
bool hasSymbolicPart (const juce::File& root, const juce::File& folder)
{
    for (auto f = folder; f != root && f.isAChildOf (root); f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return true;

    return false;
}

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

    const auto in = zip.createStreamForEntry (index);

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

    if (! target.getParentDirectory().createDirectory())
        return juce::Result::fail ("Failed to create target folder: " + target.getParentDirectory().getFullPathName());

    {
        // Checked to the last byte and fsync: the extracted set replaces the
        // user's data set, so it must be whole on the disk first.
        common::CheckedFileWriter file (target);
        auto& out = file.getStream();

        if (! file.openedOk())
            return juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());

        constexpr int blockSize = 65536;
        juce::HeapBlock<char> block (blockSize);
        juce::int64 total = 0;
        uLong checksum = crc32 (0, nullptr, 0);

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
            checksum = crc32 (checksum, reinterpret_cast<const Bytef*> (block.get()), (uInt) numRead);
        }

        if (total != entry->uncompressedSize || entry->crc != (juce::uint32) checksum)
            return juce::Result::fail ("Entry " + name + " is damaged");

        if (file.commit().failed())
            return juce::Result::fail ("write");
    }

    target.setCreationTime (entry->fileTime);
    target.setLastModificationTime (entry->fileTime);
    target.setLastAccessTime (entry->fileTime);
    return juce::Result::ok();
}
} // namespace padkit::dataset
