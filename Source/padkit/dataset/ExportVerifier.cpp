#include "padkit/dataset/ExportVerifier.h"

#include <libdeflate.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace padkit::dataset
{
namespace
{
    // More readers than this gain nothing on one drive.
    constexpr unsigned maxReaders = 4;
} // namespace

void ExportVerifier::fetchFromTheDrive (const juce::File& file)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);

    if (fd < 0)
        return; // the reading finds it missing

    // What the page cache still holds of the file would be read instead of
    // the drive; then the drive is asked for all of it at once.
    ::posix_fadvise (fd, 0, 0, POSIX_FADV_DONTNEED);
    ::posix_fadvise (fd, 0, 0, POSIX_FADV_WILLNEED);
    ::close (fd);
}

ExportVerifier::Checksum ExportVerifier::read (const juce::File& file, const std::function<void (juce::int64)>& onBytes)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);

    if (fd < 0)
        return {};

    constexpr size_t blockSize = 1 << 20;
    juce::HeapBlock<char> block (blockSize);
    Checksum checksum{ 0, 0 };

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

        checksum.crc = (juce::uint32) libdeflate_crc32 (checksum.crc, block.get(), (size_t) n);
        checksum.size += n;

        if (onBytes != nullptr)
            onBytes (n);
    }

    ::close (fd);
    return checksum;
}

bool ExportVerifier::remember (const juce::File& file, Checksum written)
{
    if (! written.isKnown())
        return false;

    files.push_back ({ file, written });
    totalBytes += written.size;
    return true;
}

bool ExportVerifier::remember (const juce::File& file)
{
    return remember (file, read (file));
}

juce::File ExportVerifier::verify (const std::function<void (double)>& progress) const
{
    std::atomic<size_t> next{ 0 }, firstDiffering{ files.size() };
    std::atomic<juce::int64> done{ 0 };

    // Each file is dropped and asked for once, by whichever reader comes first.
    std::unique_ptr<std::atomic<bool>[]> fetched (new std::atomic<bool>[files.size() + 1]());
    const auto fetch = [&] (size_t i)
    {
        if (i < files.size() && ! fetched[i].exchange (true))
            fetchFromTheDrive (files[i].file);
    };

    const auto report = [&]
    {
        if (progress != nullptr)
            progress ((double) done.load() / (double) juce::jmax ((juce::int64) 1, totalBytes));
    };

    // Files are handed out in order and each reader stops once a difference
    // is found, so every file before the first differing one has been read:
    // the one named is the same however the reads were spread.
    const auto readFiles = [&] (bool reportsProgress)
    {
        for (auto i = next++; i < files.size() && i < firstDiffering.load(); i = next++)
        {
            const auto& written = files[i];
            fetch (i);
            fetch (i + 1);

            const auto onDrive = read (written.file, [&] (juce::int64 n)
                                       {
                done += n;

                if (reportsProgress)
                    report(); });

            if (onDrive.size != written.checksum.size || onDrive.crc != written.checksum.crc)
            {
                auto first = firstDiffering.load();

                while (i < first && ! firstDiffering.compare_exchange_weak (first, i))
                {
                }
            }
        }
    };

    const auto readers = juce::jmin ((size_t) juce::jlimit (1u, maxReaders, std::thread::hardware_concurrency()), files.size());
    std::vector<std::thread> helpers;

    for (size_t i = 1; i < readers; ++i)
        helpers.emplace_back (readFiles, false);

    readFiles (true);

    for (auto& helper : helpers)
        helper.join();

    if (firstDiffering.load() < files.size())
        return files[firstDiffering.load()].file;

    report();
    return {};
}
} // namespace padkit::dataset
