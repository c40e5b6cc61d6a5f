#pragma once

#include "padkit/browse/DirectoryScanner.h"
#include "padkit/browse/OSDependentFileComparisonRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <optional>

namespace padkit::browse
{
class FileListTreeItem;

/** A folder and its sub-folders as a tree whose folders are read lazily, on
    the list's time-slice thread, only while they are open. File rows are the
    drag source of samples and carry the tree's drag description; folder rows
    cannot be dragged.

    The sample pages may move the root item into a tree view of their own, so
    the tree sends a change message whenever it made a new root item, and when
    a pending selection turned out to name no row.

    Message thread only; see FileListTreeItem for the icon's thread. */
class FileTreeComponent : public juce::TreeView,
                          public juce::DirectoryContentsDisplayComponent,
                          public juce::ChangeBroadcaster
{
public:
    explicit FileTreeComponent (juce::DirectoryContentsList& list);
    ~FileTreeComponent() override;

    void setDragAndDropDescription (const juce::String& description) { dragAndDropDescription = description; }
    const juce::String& getDragAndDropDescription() const noexcept { return dragAndDropDescription; }

    int getItemHeight() const noexcept { return itemHeight; }

    int getNumSelectedFiles() const override;
    juce::File getSelectedFile (int index = 0) const override;
    void deselectAllFiles() override;
    void scrollToTop() override;
    /** Selects the row of a file, once its folder has been read; while any
        folder is still loading the file stays pending. */
    void setSelectedFile (const juce::File&) override;

    /** The row of a file, if its folder has been read. */
    FileListTreeItem* findItem (const juce::File& file) const;
    bool hasPendingSelection() const noexcept;
    const DirectoryScanner& getScanner() const noexcept;

    using juce::DirectoryContentsDisplayComponent::sendDoubleClickMessage;
    using juce::DirectoryContentsDisplayComponent::sendMouseClickMessage;
    using juce::DirectoryContentsDisplayComponent::sendSelectionChangeMessage;

private:
    class Controller;

    juce::String dragAndDropDescription;
    const int itemHeight = 22;
    std::unique_ptr<Controller> controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileTreeComponent)
};
} // namespace padkit::browse
