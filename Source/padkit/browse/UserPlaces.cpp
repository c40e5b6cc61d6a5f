/*
 * Collects the starting folders of the user page: the fixed desktop folders first, then the GTK
 * bookmarks parsed by readBookmarks. find then drops missing folders and repeats, so the first
 * entry for a folder wins.
 */
#include "padkit/browse/UserPlaces.h"

namespace padkit::browse
{
juce::Array<UserPlaces::Place> UserPlaces::readBookmarks (const juce::File& bookmarksFile)
{
    juce::Array<Place> places;
    juce::StringArray lines;

    // A bookmarks file is a handful of lines; anything far larger is not one.
    if (! bookmarksFile.existsAsFile() || bookmarksFile.getSize() > 1024 * 1024)
        return places;

    lines.addLines (bookmarksFile.loadFileAsString());

    for (const auto& line : lines)
    {
        // The URI ends at the first space; whatever follows is the optional label.
        const auto uri = line.upToFirstOccurrenceOf (" ", false, false).trim();

        if (! uri.startsWithIgnoreCase ("file://"))
            continue;

        const auto path = juce::URL::removeEscapeChars (uri.substring (7));
        const juce::File folder (juce::File::isAbsolutePath (path) ? path : juce::String());

        if (folder == juce::File() || ! folder.isDirectory())
            continue;

        const auto label = line.fromFirstOccurrenceOf (" ", false, false).trim();
        places.add ({ label.isNotEmpty() ? label : folder.getFileName(), folder });
    }

    return places;
}

juce::Array<UserPlaces::Place> UserPlaces::find (const common::UserFolders& folders)
{
    juce::Array<Place> candidates;
    candidates.add ({ "Home", folders.getHomeFolder() });
    candidates.add ({ "Music", folders.getMusicFolder() });
    candidates.add ({ "Desktop", folders.getDesktopFolder() });
    candidates.add ({ "Documents", folders.getDocumentsFolder() });
    candidates.add ({ "Downloads", folders.getDownloadsFolder() });

    candidates.addArray (readBookmarks (folders.getConfigHome().getChildFile ("gtk-3.0/bookmarks")));

    juce::Array<Place> places;
    juce::Array<juce::File> seen;

    // Candidates keep their order, so a bookmark of the Music folder is dropped and its row keeps
    // the name Music.
    for (const auto& place : candidates)
    {
        if (! place.folder.isDirectory() || seen.contains (place.folder))
            continue;

        seen.add (place.folder);
        places.add (place);
    }

    return places;
}
} // namespace padkit::browse
