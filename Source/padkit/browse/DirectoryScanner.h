#pragma once

#include "padkit/browse/FolderReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace padkit::browse
{
/** Reads the folders of a sample tree: the root folder the tree's list names
    and each open sub-folder, with a FolderReader each, on the list's filter
    and time-slice thread. The list itself only says which folder to show and
    when to read it again (its own reading is stopped: see FolderReader). The
    readers report here by change messages, so the scanner and its listener
    run on the message thread only. */
class DirectoryScanner : private juce::ChangeListener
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

private:
    juce::DirectoryContentsList& root;
    Listener& listener;
    juce::File lastDirectory;
    int ownClearMessages = 0;
    FolderReader rootReader;
    std::map<juce::File, std::unique_ptr<FolderReader>> lists;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectoryScanner)
};
} // namespace padkit::browse
