/*
 * Reads small system text files, such as sysfs attributes, with plain POSIX calls, stopping at a
 * byte limit. A file that cannot be opened gives an empty string.
 */
#include "common/SystemTextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace common
{
juce::String SystemTextFile::read (const juce::File& file, size_t maxBytes)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (fd < 0)
        return {};

    juce::MemoryBlock data;
    char buffer[4096];

    while (data.getSize() < maxBytes)
    {
        const auto n = ::read (fd, buffer, sizeof (buffer));

        // A read interrupted by a signal is retried; end of file or any other error ends the loop.
        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
            break;

        data.append (buffer, juce::jmin ((size_t) n, maxBytes - data.getSize()));
    }

    ::close (fd);
    return juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) data.getSize());
}

juce::String SystemTextFile::readTrimmed (const juce::File& file)
{
    return read (file, 4096).trim();
}
} // namespace common
