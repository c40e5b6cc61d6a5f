#pragma once

#include "padkit/browse/FolderReader.h"
#include "padkit/browse/FolderWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <set>

namespace padkit::browse
{
/** Reads the folders of a sample tree: the root folder the tree's list names
    and each open sub-folder, with a FolderReader each, on the list's filter
    and time-slice thread. The list itself only says which folder to show and
    when to read it again (its own reading is stopped: see FolderReader). The
    readers report here by change messages, so the scanner and its listener
    run on the message thread only.

    The folders being read are also watched on disk: when entries come, go or
    are renamed, that folder alone is read again a moment later (a burst of
    changes, such as a copy of many files, makes one read). */
class DirectoryScanner : private juce::ChangeListener,
                         private juce::Timer
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** The root list now shows another folder. */
        virtual void rootChanged() = 0;
        /** A reader has read more of its folder, or finished. */
        virtual void directoryChanged (FolderReader& reader) = 0;
    };

    DirectoryScanner (juce::DirectoryContentsList& rootList, Listener& listener);
    ~DirectoryScanner() override;

    juce::DirectoryContentsList& getRootList() noexcept { return root; }

    /** Starts reading a folder; a folder already open is left as it is. */
    void open (const juce::File& folder);
    /** Stops reading a folder and forgets its contents. */
    void close (const juce::File& folder);

    bool isOpen (const juce::File& folder) const { return lists.count (folder) != 0; }
    int getNumOpenFolders() const noexcept { return (int) lists.size(); }

    /** True while the root folder or any open folder is still being read. */
    bool isStillLoading() const;

    bool isWatching (const juce::File& folder) const { return watcher.isWatching (folder); }

    /** Reads again, now, the folders whose changes on disk are waiting. */
    void readChangedFolders();

    /** How long after a change on disk its folder is read again. */
    static constexpr int rereadDelayMs = 250;

private:
    juce::DirectoryContentsList& root;
    Listener& listener;
    juce::File lastDirectory;
    int ownClearMessages = 0;
    FolderReader rootReader;
    std::map<juce::File, std::unique_ptr<FolderReader>> lists;
    FolderWatcher watcher;
    std::set<juce::File> changedFolders;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    void folderChangedOnDisk (const juce::File& folder);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectoryScanner)
};
} // namespace padkit::browse
