#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace padkit::browse
{
/** Reads the folders of a sample tree: the root folder through the list the
    tree was given, and one list of its own per open sub-folder. The lists
    read on the root list's time-slice thread and report here by change
    messages, so the scanner and its listener run on the message thread only. */
class DirectoryScanner : private juce::ChangeListener
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** The root list now shows another folder. */
        virtual void rootChanged() = 0;
        /** A list has read more of its folder, or finished. */
        virtual void directoryChanged (const juce::DirectoryContentsList& list) = 0;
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

    /** True while the root list or any open folder's list is still reading. */
    bool isStillLoading() const;

private:
    juce::DirectoryContentsList& root;
    Listener& listener;
    juce::File lastDirectory;
    std::map<juce::File, std::unique_ptr<juce::DirectoryContentsList>> lists;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectoryScanner)
};
} // namespace padkit::browse
