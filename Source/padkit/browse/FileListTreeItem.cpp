/*
 * A file or folder row of the sample tree. It shows the size and time reported by its folder's
 * list, and reports opening, clicks and selection back to the tree. Its icon is the only state
 * shared across threads, and it is guarded by a lock. A folder's icon is set on the message thread
 * from its openness. A file's icon is set once on the time-slice thread. In both cases the row
 * repaints through an async update.
 */
#include "padkit/browse/FileListTreeItem.h"

#include "padkit/browse/BrowseIcons.h"
#include "padkit/browse/FileTreeComponent.h"

namespace padkit::browse
{
FileListTreeItem::FileListTreeItem (FileTreeComponent& tree, const juce::File& f, juce::TimeSliceThread& t, OpennessCallback onOpennessChanged)
    : file (f)
    , opennessCallback (std::move (onOpennessChanged))
    , owner (tree)
    , thread (t)
{
}

FileListTreeItem::~FileListTreeItem()
{
    // Waits for a slice in progress, so the thread never reaches a dead item.
    thread.removeTimeSliceClient (this);
    // Without this, a queued repaint could reach the row after it is destroyed.
    cancelPendingUpdate();
    clearSubItems();
}

void FileListTreeItem::update (const juce::DirectoryContentsList::FileInfo& info)
{
    sizeDescription = juce::File::descriptionOfSizeInBytes (info.fileSize);
    // The time shows day, short month, two-digit year, hour and minute.
    timeDescription = info.modificationTime.formatted ("%d %b '%y %H:%M");
    isDir = info.isDirectory;
    repaintItem();
}

juce::Image FileListTreeItem::getIcon() const
{
    const juce::ScopedLock lock (iconLock);
    return icon;
}

// The list's flag covers rows it reported; the disk check covers rows it did not, such as a top
// row.
bool FileListTreeItem::mightContainSubItems() { return isDir || file.isDirectory(); }
juce::String FileListTreeItem::getUniqueName() const { return file.getFullPathName(); }
int FileListTreeItem::getItemHeight() const { return owner.getItemHeight(); }
juce::String FileListTreeItem::getAccessibilityName() { return file.getFileName(); }

juce::var FileListTreeItem::getDragSourceDescription()
{
    // Folders are browsed, never assigned: an empty description starts no drag.
    if (mightContainSubItems())
        return {};

    return owner.getDragAndDropDescription();
}

void FileListTreeItem::itemOpennessChanged (bool isNowOpen)
{
    if (opennessCallback)
        opennessCallback (file, isNowOpen);

    // The icon is swapped after the callback, so an open folder shows the open icon.
    updateIcon (false);
}

void FileListTreeItem::updateIcon (bool filesOnly)
{
    // Folders always take a fresh icon, since openness changes it. Files set one only when none is
    // there yet.
    if (! filesOnly && mightContainSubItems())
    {
        {
            const juce::ScopedLock lock (iconLock);
            icon = isOpen() ? BrowseIcons::openFolder() : BrowseIcons::closedFolder();
        }
        triggerAsyncUpdate();
        return;
    }

    bool changed = false;
    {
        const juce::ScopedLock lock (iconLock);
        if (! icon.isValid())
        {
            icon = BrowseIcons::audioFile();
            changed = true;
        }
    }

    // A repaint is asked for only when the icon actually changed, so repeated slices cost nothing.
    if (changed)
        triggerAsyncUpdate();
}

int FileListTreeItem::useTimeSlice()
{
    // Only file rows are handed to the thread; a folder's icon follows its
    // openness, which is the message thread's.
    updateIcon (true);
    // A negative value takes this client off the thread, so each file icon is made in a single
    // slice.
    return -1;
}

void FileListTreeItem::handleAsyncUpdate() { repaintItem(); }

void FileListTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    juce::Image iconToDraw;
    {
        const juce::ScopedLock lock (iconLock);
        iconToDraw = icon;
    }

    if (! iconToDraw.isValid())
    {
        // A folder icon is cheap and made right here, so the folder row is not painted without
        // one.
        if (mightContainSubItems())
        {
            updateIcon (false);
            iconToDraw = getIcon();
        }
        else
        {
            // A file's icon is made off the message thread; the row paints
            // again once it is set.
            thread.addTimeSliceClient (this);
        }
    }

    owner.getLookAndFeel().drawFileBrowserRow (g, width, height, file, file.getFileName(), &iconToDraw, sizeDescription, timeDescription, isDir, isSelected(), getIndexInParent(), owner);
}

void FileListTreeItem::itemClicked (const juce::MouseEvent& e) { owner.sendMouseClickMessage (file, e); }

void FileListTreeItem::itemDoubleClicked (const juce::MouseEvent& e)
{
    juce::TreeViewItem::itemDoubleClicked (e);
    // The base handles the double click first, then the tree's listeners hear of it.
    owner.sendDoubleClickMessage (file);
}

void FileListTreeItem::itemSelectionChanged (bool) { owner.sendSelectionChangeMessage(); }
} // namespace padkit::browse
