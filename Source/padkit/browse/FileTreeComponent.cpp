/*
 * Shows folders as a tree of FileListTreeItem rows fed by a DirectoryScanner. A private Controller
 * listens to the scanner, turns each batch a FolderReader reports into rows, and keeps a map from
 * file to row so that batches, closures and selections find rows by path. rootChanged() rebuilds
 * the tree from a new root. directoryChanged() adds or updates rows for new entries, then drops
 * stale rows and sorts once the folder is finished. setSelectedFile() stores a pending file that
 * is tried again as folders report, until its row appears or nothing is loading.
 */
#include "padkit/browse/FileTreeComponent.h"

#include "padkit/browse/BrowseIcons.h"
#include "padkit/browse/FileListTreeItem.h"

#include <set>

namespace padkit::browse
{
// Owns the scanner and the file-to-row map. The tree owns the rows, so the map holds raw pointers,
// and their entries must be erased before a row is deleted.
class FileTreeComponent::Controller : public DirectoryScanner::Listener
{
public:
    explicit Controller (FileTreeComponent& t)
        : tree (t)
        , scanner (t.directoryContentsList, *this)
    {
    }

    // The root row leaves the tree while the map and scanner still exist, because every row's
    // open/close callback points back at this controller.
    ~Controller() override { detachRoot(); }

    void rootChanged() override
    {
        // A new root replaces every row at once, so the map is cleared whole rather than pruned.
        detachRoot();
        items.clear();

        auto* item = createNewItem (scanner.getRootList().getDirectory());
        // The root row is a folder even before any of its entries have arrived.
        item->markAsFolder();
        tree.setRootItem (item);
        // The change message lets the sample pages pick up the new root item.
        tree.sendChangeMessage();
    }

    void directoryChanged (FolderReader& list) override
    {
        // Read before the count: entries that arrive meanwhile come with the
        // next message.
        const auto finished = ! list.isStillLoading();
        const auto numFiles = list.getNumFiles();
        // The folder counts as settled only after the message that saw loading end has taken every
        // entry, because "finished" was read before the count.
        list.finishTaken = finished;

        const auto folder = list.getDirectory();
        auto* parent = findItem (folder);
        // A folder without a row adds nothing. Its report may still end a pending selection once
        // nothing is loading.
        if (parent == nullptr)
        {
            resolvePendingSelection();
            return;
        }

        // A reader only appends, so a batch costs its own size.
        for (int i = list.consumed; i < numFiles; ++i)
        {
            // The loop starts at consumed, so only entries not yet taken are visited. For example,
            // with 500 taken and 800 listed, entries 500 to 799 are read.
            juce::DirectoryContentsList::FileInfo info;
            if (! list.getFileInfo (i, info))
                continue;

            const auto file = folder.getChildFile (info.filename);
            // A folder that is read again lists entries that already have rows, so those rows are
            // updated rather than duplicated.
            auto* item = findItem (file);
            if (item == nullptr)
            {
                item = createNewItem (file);
                parent->addSubItem (item);
            }

            // A folder row that is open keeps being read: the scanner is asked to open its folder.
            if (item->isOpen() && info.isDirectory)
                scanner.open (file);

            item->update (info);
        }

        // The next message continues from here.
        list.consumed = numFiles;

        // Pruning and sorting wait for the finished folder, so each runs once per read rather than
        // once per batch.
        if (! finished)
            return;

        // Every listed entry has its one row, so with as many rows as entries
        // no row is stale; only a folder read again has rows to drop.
        if (parent->getNumSubItems() != numFiles)
            removeRowsNotListed (*parent, list, numFiles);

        // Sorting comes after pruning, so removed rows are not sorted.
        comparisonRules.sortSubItems (*parent);
        resolvePendingSelection();
    }

    // Returns null when the file's folder has not been read, or when its row was dropped.
    FileListTreeItem* findItem (const juce::File& file) const
    {
        const auto found = items.find (file);
        return found != items.end() ? found->second : nullptr;
    }

    void setPendingSelection (const juce::File& file)
    {
        // The file is stored first, so a file whose row does not exist yet stays pending.
        // Resolving at once selects it if the row is already there.
        pendingSelection = file;
        resolvePendingSelection();
    }

    bool hasPendingSelection() const noexcept { return pendingSelection.has_value(); }
    const DirectoryScanner& getScanner() const noexcept { return scanner; }

private:
    FileTreeComponent& tree;
    std::map<juce::File, FileListTreeItem*> items;
    DirectoryScanner scanner;
    std::optional<juce::File> pendingSelection;
    OSDependentFileComparisonRules comparisonRules;

    FileListTreeItem* createNewItem (const juce::File& file)
    {
        // Each row gets a callback: opening asks the scanner to read the folder, and closing
        // closes the readers of that folder and of every row below it.
        auto* item = new FileListTreeItem (tree, file, scanner.getRootList().getTimeSliceThread(), [this] (const juce::File& f, bool isOpen)
                                           {
                                               if (isOpen)
                                               {
                                                   scanner.open (f);
                                               }
                                               else if (auto* closed = findItem (f))
                                               {
                                                   // Closing drops what was read below, so a
                                                   // reopened folder is read afresh.
                                                   closeBelow (*closed);
                                               } });
        // A file that already had a row now maps to the new one.
        items[file] = item;
        return item;
    }

    void removeRowsNotListed (juce::TreeViewItem& parent, const FolderReader& list, int numFiles)
    {
        // The listed paths are collected once, so each row's check is a set lookup.
        std::set<juce::File> listed;
        for (int i = 0; i < numFiles; ++i)
        {
            juce::DirectoryContentsList::FileInfo info;
            if (list.getFileInfo (i, info))
                listed.insert (list.getDirectory().getChildFile (info.filename));
        }

        // The loop walks backwards, so removing row i does not shift the rows still to be visited.
        // For example, 5 rows and 3 entries leave 2 rows removed.
        for (int i = parent.getNumSubItems(); --i >= 0;)
            if (auto* child = dynamic_cast<FileListTreeItem*> (parent.getSubItem (i)))
                if (listed.count (child->getFile()) == 0)
                {
                    // The map entries and readers of this row and everything below it go before
                    // removeSubItem deletes the row.
                    forgetBelow (*child);
                    parent.removeSubItem (i, true);
                }
    }

    // Keeps the rows and their map entries and only closes the readers. forgetBelow also erases
    // map entries, because its rows are about to be deleted.
    void closeBelow (FileListTreeItem& item)
    {
        scanner.close (item.getFile());

        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* child = dynamic_cast<FileListTreeItem*> (item.getSubItem (i)))
                closeBelow (*child);
    }

    void forgetBelow (FileListTreeItem& item)
    {
        scanner.close (item.getFile());
        items.erase (item.getFile());

        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* child = dynamic_cast<FileListTreeItem*> (item.getSubItem (i)))
                forgetBelow (*child);
    }

    void detachRoot()
    {
        // The sample pages show the root item in a tree of their own; it
        // leaves that tree before it is deleted.
        if (auto* root = tree.getRootItem())
            if (auto* parent = root->getParentItem())
                parent->removeSubItem (root->getIndexInParent(), false);

        tree.deleteRootItem();
    }

    void resolvePendingSelection()
    {
        // Order of checks: a row that exists is selected (deselecting others, with notification).
        // While anything is loading, the file may still appear. Once nothing is loading, it
        // cannot, so the pending file is dropped, the selection cleared and the page told.
        if (! pendingSelection.has_value())
            return;

        if (auto* item = findItem (*pendingSelection))
        {
            item->setSelected (true, true, juce::sendNotification);
            pendingSelection.reset();
            return;
        }

        if (scanner.isStillLoading())
            return;

        pendingSelection.reset();
        tree.clearSelectedItems();
        tree.sendChangeMessage();
    }
};

//==============================================================================
FileTreeComponent::FileTreeComponent (juce::DirectoryContentsList& list)
    : juce::DirectoryContentsDisplayComponent (list)
{
    // The rows' icons are read on the scanning thread; they are made here.
    BrowseIcons::prepare();
    // The controller exists before list.refresh(), so the scanner is already listening when the
    // refresh starts.
    controller = std::make_unique<Controller> (*this);
    // With the root hidden, a folder's entries show as the top-level rows.
    setRootItemVisible (false);
    list.refresh();
}

FileTreeComponent::~FileTreeComponent()
{
    controller.reset();
}

int FileTreeComponent::getNumSelectedFiles() const { return getNumSelectedItems(); }

juce::File FileTreeComponent::getSelectedFile (int index) const
{
    // A selected row that is not a file row yields a default File.
    if (auto* item = dynamic_cast<const FileListTreeItem*> (getSelectedItem (index)))
        return item->getFile();

    return {};
}

void FileTreeComponent::deselectAllFiles() { clearSelectedItems(); }

void FileTreeComponent::scrollToTop()
{
    // Scrolling happens only when the tree has a viewport.
    if (auto* view = getViewport())
        view->getVerticalScrollBar().setCurrentRangeStart (0);
}

// Goes through the pending path, so a file in a folder that is still loading is selected once its
// row arrives.
void FileTreeComponent::setSelectedFile (const juce::File& file) { controller->setPendingSelection (file); }

FileListTreeItem* FileTreeComponent::findItem (const juce::File& file) const { return controller->findItem (file); }
bool FileTreeComponent::hasPendingSelection() const noexcept { return controller->hasPendingSelection(); }
const DirectoryScanner& FileTreeComponent::getScanner() const noexcept { return controller->getScanner(); }
} // namespace padkit::browse
