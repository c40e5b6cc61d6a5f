#include "padkit/browse/DirectoryScanner.h"

#include "common/ThreadRules.h"

#include <utility>

namespace padkit::browse
{
DirectoryScanner::DirectoryScanner (juce::DirectoryContentsList& rootList, Listener& l)
    : root (rootList)
    , listener (l)
    , rootReader (rootList.getFilter(), rootList.getTimeSliceThread())
    , watcher ([this] (const juce::File& folder)
               { folderChangedOnDisk (folder); })
{
    root.addChangeListener (this);
    rootReader.addChangeListener (this);

    // A root folder that does not exist is never read, so its list would
    // never report: one message makes sure the tree gets its root row.
    root.sendChangeMessage();
}

DirectoryScanner::~DirectoryScanner()
{
    stopTimer();
    root.removeChangeListener (this);
    rootReader.removeChangeListener (this);
    lists.clear();
}

void DirectoryScanner::open (const juce::File& folder)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // The root folder's row is open whenever the tree hides it; the root
    // list already reads that folder.
    if (folder == root.getDirectory())
        return;

    auto& list = lists[folder];
    if (list != nullptr)
        return;

    list = std::make_unique<FolderReader> (root.getFilter(), root.getTimeSliceThread());
    list->addChangeListener (this);
    list->setDirectory (folder);
    watcher.watch (folder);
    list->refresh();
}

void DirectoryScanner::close (const juce::File& folder)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (lists.erase (folder) != 0)
        watcher.unwatch (folder);
}

void DirectoryScanner::folderChangedOnDisk (const juce::File& folder)
{
    changedFolders.insert (folder);

    if (! isTimerRunning())
        startTimer (rereadDelayMs);
}

void DirectoryScanner::timerCallback()
{
    stopTimer();
    readChangedFolders();
}

void DirectoryScanner::readChangedFolders()
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    const auto folders = std::exchange (changedFolders, {});

    for (const auto& folder : folders)
    {
        // The rows stay while the folder is read again; only those of
        // entries no longer there go at the end, so the selection stays.
        if (folder == lastDirectory)
        {
            rootReader.refresh();
        }
        else if (const auto found = lists.find (folder); found != lists.end())
        {
            found->second->refresh();
        }
    }
}

bool DirectoryScanner::isStillLoading() const
{
    if (! rootReader.isSettled())
        return true;

    for (const auto& entry : lists)
        if (! entry.second->isSettled())
            return true;

    return false;
}

void DirectoryScanner::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &root)
    {
        // Every message of the list means it was told to read its folder (a
        // new folder or a refresh). The readers do that work, so the list is
        // stopped and emptied; emptying it sends one more message, which is
        // not a request.
        if (ownClearMessages > 0 && ! root.isStillLoading() && root.getNumFiles() == 0 && root.getDirectory() == lastDirectory)
        {
            --ownClearMessages;
            return;
        }

        if (root.getNumFiles() > 0)
            ++ownClearMessages;
        root.clear();

        if (root.getDirectory() != lastDirectory)
        {
            lastDirectory = root.getDirectory();
            lists.clear();
            watcher.unwatchAll();
            changedFolders.clear();
            watcher.watch (lastDirectory);
            rootReader.setDirectory (lastDirectory);
            rootReader.refresh();
            listener.rootChanged();
        }
        else
        {
            // Read again, open folders too, so rows of files deleted on disk go.
            rootReader.refresh();
            for (auto& entry : lists)
                entry.second->refresh();
        }

        return;
    }

    if (source == &rootReader)
    {
        listener.directoryChanged (rootReader);
        return;
    }

    for (const auto& entry : lists)
        if (entry.second.get() == source)
        {
            listener.directoryChanged (*entry.second);
            return;
        }
}
} // namespace padkit::browse
