#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Where a path really leads, and what it itself is, for the places that must
    not be led elsewhere by a link: the clean-up deletes only files that truly
    lie in the data folder, and nothing is written over the data folder
    through a path that merely looks elsewhere. */
class RealPath
{
public:
    /** The path with every link resolved (realpath(3)). For a path that does
        not exist yet (or a dangling link, which a rename would replace), its
        nearest existing folder is resolved and the rest appended. Empty when
        nothing on the way can be resolved. */
    static juce::String resolve (const juce::File& file);

    /** Whether the path, links resolved, is the folder or lies inside it. */
    static bool isInside (const juce::File& file, const juce::File& folder);

    /** Whether the path itself, never followed, is a regular file. */
    static bool isRegularFile (const juce::File& file);

    /** Whether folder is base or lies below it with every folder from base
        down to it a real folder, none of them a link. base itself may be a
        link: where the data folder lives is the user's choice. */
    static bool isRealFolderBelow (const juce::File& folder, const juce::File& base);

private:
    RealPath() = delete;
};
} // namespace common
