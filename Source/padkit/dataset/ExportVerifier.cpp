#include "padkit/dataset/ExportVerifier.h"

#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace padkit::dataset
{
ExportVerifier::Checksum ExportVerifier::read (const juce::File& file, bool fromTheDrive, const std::function<void (juce::int64)>& onBytes)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);

    if (fd < 0)
        return {};

    // What the page cache still holds of the file would be read instead of the drive.
    if (fromTheDrive)
        ::posix_fadvise (fd, 0, 0, POSIX_FADV_DONTNEED);

    constexpr size_t blockSize = 1 << 20;
    juce::HeapBlock<Bytef> block (blockSize);
    Checksum checksum{ (juce::uint32) crc32 (0, nullptr, 0), 0 };

    for (;;)
    {
        const auto n = ::read (fd, block.get(), blockSize);

        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0)
        {
            checksum.size = -1;
            break;
        }

        if (n == 0)
            break;

        checksum.crc = (juce::uint32) crc32 (checksum.crc, block.get(), (uInt) n);
        checksum.size += n;

        if (onBytes != nullptr)
            onBytes (n);
    }

    ::close (fd);
    return checksum;
}

bool ExportVerifier::remember (const juce::File& written, const juce::File& finalPlace)
{
    const auto checksum = read (written, false, {});

    if (checksum.size < 0)
        return false;

    files.push_back ({ finalPlace, checksum });
    totalBytes += checksum.size;
    return true;
}

juce::File ExportVerifier::verify (const std::function<void (double)>& progress) const
{
    juce::int64 done = 0;
    const auto onBytes = [&] (juce::int64 n)
    {
        done += n;

        if (progress != nullptr)
            progress ((double) done / (double) juce::jmax ((juce::int64) 1, totalBytes));
    };

    for (const auto& written : files)
    {
        const auto onDrive = read (written.file, true, onBytes);

        if (onDrive.size != written.checksum.size || onDrive.crc != written.checksum.crc)
            return written.file;
    }

    return {};
}
} // namespace padkit::dataset
