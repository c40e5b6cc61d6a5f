#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace padkit::browse
{
class FileTreeComponent;

/** One file or folder row of a sample tree. A folder's contents are read by
    the tree's scanner while the row is open; the row itself only shows what
    its parent folder's list reported.

    Thread contract: everything on the message thread except useTimeSlice(),
    which runs on the tree's time-slice thread and touches only the icon,
    under the icon lock. */
class FileListTreeItem : public juce::TreeViewItem,
                         private juce::TimeSliceClient,
                         private juce::AsyncUpdater
{
public:
    /** (file, isOpen): the row was opened or closed. */
    using OpennessCallback = std::function<void (const juce::File&, bool)>;

    FileListTreeItem (FileTreeComponent& tree, const juce::File& file, juce::TimeSliceThread& thread, OpennessCallback onOpennessChanged);
    ~FileListTreeItem() override;

    const juce::File& getFile() const noexcept { return file; }
    bool isDirectory() const noexcept { return isDir; }

    /** A tree's top row stands for a folder even when that folder is missing
        (an unplugged drive, a pinned folder since deleted). */
    void markAsFolder() noexcept { isDir = true; }

    /** Takes the facts its folder's list reported. */
    void update (const juce::DirectoryContentsList::FileInfo& info);

    juce::Image getIcon() const;
    const juce::String& getSizeDescription() const noexcept { return sizeDescription; }
    const juce::String& getTimeDescription() const noexcept { return timeDescription; }

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    int getItemHeight() const override;
    juce::String getAccessibilityName() override;
    juce::var getDragSourceDescription() override;
    void itemOpennessChanged (bool isNowOpen) override;
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemClicked (const juce::MouseEvent&) override;
    void itemDoubleClicked (const juce::MouseEvent&) override;
    void itemSelectionChanged (bool isNowSelected) override;

private:
    const juce::File file;
    OpennessCallback opennessCallback;
    FileTreeComponent& owner;
    bool isDir = false;
    juce::TimeSliceThread& thread;
    juce::CriticalSection iconLock;
    juce::Image icon;
    juce::String sizeDescription, timeDescription;

    void updateIcon (bool filesOnly);
    int useTimeSlice() override;
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileListTreeItem)
};
} // namespace padkit::browse
