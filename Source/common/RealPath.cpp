/*
 * Tells where a path truly leads and what it is on disk. resolve runs realpath(3) on the path or
 * on its nearest resolvable ancestor and re-appends the rest, and isInside compares two such
 * resolutions by prefix. The other checks use lstat(2), so a link is judged as a link and never as
 * its target.
 */
#include "common/RealPath.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace common
{
namespace
{
    bool lstatMode (const juce::File& file, mode_t& mode)
    {
        struct stat info
        {
        };

        if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return false;

        mode = info.st_mode;
        return true;
    }
} // namespace

juce::String RealPath::resolve (const juce::File& file)
{
    juce::StringArray rest;

    for (auto path = file;; path = path.getParentDirectory())
    {
        char resolved[PATH_MAX];

        if (::realpath (path.getFullPathName().toRawUTF8(), resolved) != nullptr)
        {
            auto result = juce::String::fromUTF8 (resolved);

            // rest was filled from the innermost name outwards, so it is appended backwards; the
            // slash test avoids a doubled slash when the resolved folder is the root.
            for (int i = rest.size(); --i >= 0;)
                result = (result.endsWithChar ('/') ? result : result + "/") + rest[i];

            return result;
        }

        if (path.isRoot())
            return {};

        rest.add (path.getFileName());
    }
}

bool RealPath::isInside (const juce::File& file, const juce::File& folder)
{
    const auto path = resolve (file);
    const auto base = resolve (folder);

    if (path.isEmpty() || base.isEmpty())
        return false;

    // Comparing against base plus a slash keeps /data from matching /database.
    return path == base || path.startsWith (base.endsWithChar ('/') ? base : base + "/");
}

bool RealPath::isRegularFile (const juce::File& file)
{
    mode_t mode = 0;
    return lstatMode (file, mode) && S_ISREG (mode);
}

bool RealPath::isRealFolderBelow (const juce::File& folder, const juce::File& base)
{
    if (folder != base && ! folder.isAChildOf (base))
        return false;

    // Checked from the folder up, each part as it is on disk.
    for (auto path = folder; path != base; path = path.getParentDirectory())
    {
        mode_t mode = 0;

        if (! lstatMode (path, mode) || ! S_ISDIR (mode))
            return false;
    }

    return base.isDirectory();
}
} // namespace common
