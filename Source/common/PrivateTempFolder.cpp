#include "common/PrivateTempFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common
{
namespace
{
    // $XDG_RUNTIME_DIR counts only as the directory the session manager made:
    // an absolute path to a folder of this user that nobody else may enter.
    juce::File userRuntimeDir()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            return {};

        struct stat info
        {
        };
        if (::stat (path.toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
            return {};

        return juce::File (path);
    }
} // namespace

bool PrivateTempFolder::makePrivate (const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    const auto path = folder.getFullPathName();

    if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;

    // Opened without following a link, then checked through the descriptor:
    // what is checked is what was opened.
    const auto fd = ::open (path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;

    struct stat info
    {
    };
    bool usable = ::fstat (fd, &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::getuid();

    if (usable && (info.st_mode & 077) != 0)
        usable = ::fchmod (fd, 0700) == 0;

    ::close (fd);
    return usable;
}

juce::File PrivateTempFolder::get (const juce::String& name)
{
    if (const auto runtime = userRuntimeDir(); runtime != juce::File())
    {
        const auto folder = runtime.getChildFile (name);
        if (makePrivate (folder))
            return folder;
    }

    const auto shared = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name + "-" + juce::String ((juce::int64)::getuid()));
    return makePrivate (shared) ? shared : juce::File();
}
} // namespace common
