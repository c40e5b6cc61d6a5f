#include "common/FileCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common
{
namespace
{
    /** Closes a descriptor when it goes. */
    struct ScopedFd
    {
        explicit ScopedFd (int f) noexcept
            : fd (f)
        {
        }
        ~ScopedFd()
        {
            if (fd >= 0)
                ::close (fd);
        }

        int fd;

        JUCE_DECLARE_NON_COPYABLE (ScopedFd)
    };

    bool copyWithSendfile (int in, int out, off_t size, bool& unsupported)
    {
        off_t offset = 0;

        while (offset < size)
        {
            const auto n = ::sendfile (out, in, &offset, (size_t) juce::jmin ((off_t) (1 << 30), size - offset));

            if (n < 0 && errno == EINTR)
                continue;

            if (n < 0 && offset == 0 && (errno == EINVAL || errno == ENOSYS))
            {
                unsupported = true;
                return false;
            }

            if (n <= 0)
                return false;
        }

        return true;
    }

    bool copyWithBuffer (int in, int out)
    {
        juce::HeapBlock<char> buffer (1 << 20);

        for (;;)
        {
            auto n = ::read (in, buffer.get(), 1 << 20);

            if (n < 0 && errno == EINTR)
                continue;

            if (n < 0)
                return false;

            if (n == 0)
                return true;

            for (ssize_t done = 0; done < n;)
            {
                const auto w = ::write (out, buffer.get() + done, (size_t) (n - done));

                if (w < 0 && errno == EINTR)
                    continue;

                if (w <= 0)
                    return false;

                done += w;
            }
        }
    }

    bool copyOpened (const juce::File& source, const juce::File& target, bool& opened)
    {
        const ScopedFd in (::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC));
        struct stat info
        {
        };

        if (in.fd < 0 || ::fstat (in.fd, &info) != 0 || ! S_ISREG (info.st_mode))
            return false;

        // Never through a link: the copy lands exactly where it was asked to.
        const auto out = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);

        if (out < 0)
            return false;

        opened = true;
        bool unsupported = false;
        auto ok = copyWithSendfile (in.fd, out, info.st_size, unsupported);

        if (! ok && unsupported)
            ok = copyWithBuffer (in.fd, out);

        // close() is where some file systems (network, FUSE) report a failed write.
        return ::close (out) == 0 && ok;
    }
} // namespace

bool FileCopy::copy (const juce::File& source, const juce::File& target)
{
    bool opened = false;

    if (copyOpened (source, target, opened) && target.getSize() == source.getSize())
        return true;

    if (opened)
        target.deleteFile();

    return false;
}
} // namespace common
