#pragma once

#include "common/RemovableVolumeList.h"
#include "common/UserFolders.h"
#include "padkit/browse/FileSearch.h"
#include "padkit/browse/FileTreeComponent.h"
#include "padkit/browse/SamplePreviewer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace common
{
class AppSettings;
}

namespace padkit::browse
{
/** The files on the computer: home, the user folders, bookmarks, the mounted
    removable or external volumes and the folders the user pinned, each as a
    lazily read tree under one tree view. A file is assigned by dragging it
    onto a slot or pad and previewed with Space or the context menu.

    Pinned folders persist in the settings; volumes follow the mount table.
    Every rebuild of the rows keeps which rows were open, by their paths.
    Message thread only. */
class UserSamplePage : public juce::Component,
                       public juce::DragAndDropContainer,
                       private juce::Timer
{
public:
    class FileTreeSource;
    class RootItem;
    class PinnedFolders;
    class TreeView;
    class FileSystemWatcher;

    /** Settings key: the pinned folders' full paths, in pinning order. */
    static const juce::Identifier PidPinnedFolders;

    struct Options
    {
        common::AppSettings* settings = nullptr; // null: the application's settings
        common::UserFolders folders;
        common::RemovableVolumeList::SystemRoots volumeRoots;
        bool watchMountTable = true;
    };

    UserSamplePage();
    explicit UserSamplePage (Options options);
    ~UserSamplePage() override;

    void loadAndPlay (const juce::File& file) { previewer.loadAndPlay (file); }

    /** Puts every source's rows back under the tree, after a source made a new root row. */
    void refreshTree();
    /** Follows the mounted volumes: adds and removes volume sources, then rebuilds. */
    void fileSystemChanged();

    /** Pins a folder (once) and shows it under "Pinned Folders". */
    void pin (const juce::String& path);
    /** Unpins a folder and removes its rows. */
    void unpin (const juce::String& path);
    /** Asks for any folder and pins it. */
    void choosePinnedFolder();
    juce::FileChooser* getFolderChooser() const noexcept { return folderChooser.get(); }

    /** Shows, in place of the tree, the audio files below the places and
        pinned folders whose names contain the text (case and accents
        ignored), found in the background; an empty text shows the tree. */
    void setSearchText (const juce::String& text);
    juce::TextEditor& getSearchField() noexcept { return searchField; }
    juce::TreeView& getResultsTree() noexcept { return *resultsTree; }
    bool isSearchFinished() const noexcept;

    static constexpr int searchFieldHeight = 24;
    static constexpr int maxSearchResults = 500;

    /** The context menu of a row; empty for the "Pinned Folders" row. */
    juce::PopupMenu createContextMenu (juce::TreeViewItem& item);

    juce::TreeView& getTree() noexcept;
    juce::TreeViewItem& getPinnedFoldersItem() noexcept;
    /** Main sources' names (the places: "Home", "Music", "Desktop", ...,
        bookmarks; then volume paths) and the pinned folders' paths. */
    juce::StringArray getSourceNames() const;
    juce::StringArray getPinnedPaths() const;
    const SamplePreviewer& getPreviewer() const noexcept { return previewer; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;

    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;

private:
    friend class FileTreeSource;

    Options options;
    SamplePreviewer previewer;
    juce::StringArray placeNames; // the main sources that are places, not volumes
    juce::OwnedArray<FileTreeSource> mainSources;
    juce::OwnedArray<FileTreeSource> pinnedSources;
    std::unique_ptr<RootItem> rootItem;
    std::unique_ptr<PinnedFolders> pinnedFolders;
    std::unique_ptr<TreeView> tree;
    std::unique_ptr<common::RemovableVolumeList> volumes;
    std::unique_ptr<FileSystemWatcher> watcher;
    std::unique_ptr<juce::FileChooser> folderChooser;
    juce::TextEditor searchField;
    std::unique_ptr<juce::TreeViewItem> resultsRoot;
    std::unique_ptr<juce::TreeView> resultsTree;
    std::unique_ptr<FileSearch> search;

    common::AppSettings& settings() const;
    void withOpennessKept (juce::TreeViewItem& item, const std::function<void()>& step);
    void detachAllRows();
    void onTreeFocusChanged();
    bool onSpaceKey();
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserSamplePage)
};
} // namespace padkit::browse
