/*
 * Classifies a path with stat and access into one Problem and turns a Problem into a translated
 * phrase; checkReadable joins the two into a Result whose message starts with the path. The checks
 * run in a fixed order, and the first that applies wins.
 */
#include "common/InputFileCheck.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace common
{
InputFileCheck::Problem InputFileCheck::check (const juce::File& file)
{
    const auto path = file.getFullPathName();

    // A path of PATH_MAX bytes or more is refused before any system call is made.
    if (path.getNumBytesAsUTF8() >= PATH_MAX)
        return Problem::pathTooLong;

    struct stat info
    {
    };

    // stat follows symbolic links, so a link is judged by what it points to, and a loop shows up
    // as ELOOP.
    if (::stat (path.toRawUTF8(), &info) != 0)
    {
        switch (errno)
        {
            case ENAMETOOLONG:
                return Problem::pathTooLong;
            case ELOOP:
                return Problem::symlinkLoop;
            case EACCES:
                return Problem::notReadable;
            // Any other errno, ENOENT among them, is reported as not found.
            default:
                return Problem::notFound;
        }
    }

    if (S_ISDIR (info.st_mode))
        return Problem::isFolder;

    if (S_ISFIFO (info.st_mode))
        return Problem::isFifo;

    if (S_ISCHR (info.st_mode) || S_ISBLK (info.st_mode))
        return Problem::isDevice;

    if (! S_ISREG (info.st_mode))
        return Problem::notRegular;

    // access tests read permission last, so a folder or FIFO is named for what it is rather than
    // as unreadable.
    if (::access (path.toRawUTF8(), R_OK) != 0)
        return Problem::notReadable;

    return Problem::none;
}

juce::String InputFileCheck::describe (Problem problem)
{
    switch (problem)
    {
        case Problem::none:
            return {};
        case Problem::notFound:
            return TRANS ("no such file");
        case Problem::isFolder:
            return TRANS ("is a folder, not a file");
        case Problem::isFifo:
            return TRANS ("is a named pipe (FIFO), not a file");
        case Problem::isDevice:
            return TRANS ("is a device, not a file");
        case Problem::notRegular:
            return TRANS ("is not a regular file");
        case Problem::notReadable:
            return TRANS ("is not readable (no permission)");
        case Problem::symlinkLoop:
            return TRANS ("leads through a loop of symbolic links");
        case Problem::pathTooLong:
            return TRANS ("the path is too long");
    }

    // Reached only when problem holds a value outside the enumeration.
    return {};
}

juce::Result InputFileCheck::checkReadable (const juce::File& file)
{
    const auto problem = check (file);

    if (problem == Problem::none)
        return juce::Result::ok();

    // For a missing /tmp/x the message reads "/tmp/x: no such file".
    return juce::Result::fail (file.getFullPathName() + ": " + describe (problem));
}
} // namespace common
