#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <vector>

namespace padkit::browse
{
/** Tells when entries are created, deleted or renamed in the folders it
    watches, so a sample tree can read just those folders again instead of
    polling. On Linux it is one inotify instance whose descriptor the message
    loop polls; where that is not available it watches nothing and the tree
    still reads a folder afresh each time it is opened.

    Thread contract: message thread only; the callback is called there. A
    folder that goes away reports once more (its entries are gone) and is
    then forgotten. */
class FolderWatcher
{
public:
    explicit FolderWatcher (std::function<void (const juce::File&)> folderChanged);
    ~FolderWatcher();

    /** Watching a folder twice counts once. Returns false when it cannot be watched. */
    bool watch (const juce::File& folder);
    void unwatch (const juce::File& folder);
    void unwatchAll();

    bool isWatching (const juce::File& folder) const { return descriptors.count (folder) != 0; }
    bool isAvailable() const noexcept { return fd >= 0; }

private:
    std::function<void (const juce::File&)> onFolderChanged;
    int fd = -1;
    std::map<juce::File, int> descriptors;
    // One descriptor serves every path of the same folder (links).
    std::map<int, std::vector<juce::File>> foldersOf;

    void readEvents();
    void forgetDescriptor (int wd);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderWatcher)
};
} // namespace padkit::browse
