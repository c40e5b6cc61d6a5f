#pragma once

#include "common/UserFolders.h"

namespace padkit::browse
{
/** The places the user sample page starts from: home, the desktop's user
    folders that exist (music, desktop, documents, downloads) and the folders
    bookmarked in the file manager (GTK's "bookmarks" file), each once.
    Reads a few small files; no GUI. */
class UserPlaces
{
public:
    struct Place
    {
        juce::String name; ///< "Home", "Music", ... or the bookmark's label (its folder name when it has none)
        juce::File folder;
    };

    static juce::Array<Place> find (const common::UserFolders& folders);

    /** The local folders of a GTK bookmarks file ("file:///path%20x label"
        per line); other schemes and folders that do not exist are left out. */
    static juce::Array<Place> readBookmarks (const juce::File& bookmarksFile);

    UserPlaces() = delete;
};
} // namespace padkit::browse
