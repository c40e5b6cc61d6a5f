#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** The user's music, desktop and documents folders as the desktop names them:
    the XDG user folders from user-dirs.dirs (what xdg-user-dir reads), else
    ~/Music, ~/Desktop and ~/Documents. Read directly, so no program is started to learn a path. */
class UserFolders
{
public:
    /** The user's home and XDG config folders from the environment. */
    UserFolders();
    UserFolders (const juce::File& home, const juce::File& configHome);

    juce::File getMusicFolder() const { return lookUp ("XDG_MUSIC_DIR", "Music"); }
    juce::File getDesktopFolder() const { return lookUp ("XDG_DESKTOP_DIR", "Desktop"); }
    juce::File getDocumentsFolder() const { return lookUp ("XDG_DOCUMENTS_DIR", "Documents"); }
    juce::File getDownloadsFolder() const { return lookUp ("XDG_DOWNLOAD_DIR", "Downloads"); }
    juce::File getConfigHome() const { return configHome; }
    juce::File getHomeFolder() const { return home; }

private:
    juce::File home, configHome;

    juce::File lookUp (const juce::String& key, const juce::String& fallbackName) const;
};
} // namespace common
