#include "padkit/browse/DirectoryScanner.h"

#include "common/ThreadRules.h"

namespace padkit::browse
{
DirectoryScanner::DirectoryScanner (juce::DirectoryContentsList& rootList, Listener& l)
    : root (rootList)
    , listener (l)
{
    root.addChangeListener (this);

    // A root folder that does not exist is never read, so its list would
    // never report: one message makes sure the tree gets its root row.
    root.sendChangeMessage();
}

DirectoryScanner::~DirectoryScanner()
{
    root.removeChangeListener (this);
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

    list = std::make_unique<juce::DirectoryContentsList> (root.getFilter(), root.getTimeSliceThread());
    list->addChangeListener (this);
    list->setDirectory (folder, true, true);
    list->refresh();
}

void DirectoryScanner::close (const juce::File& folder)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    lists.erase (folder);
}

bool DirectoryScanner::isStillLoading() const
{
    if (root.isStillLoading())
        return true;

    for (const auto& entry : lists)
        if (entry.second->isStillLoading())
            return true;

    return false;
}

void DirectoryScanner::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &root)
    {
        if (root.getDirectory() != lastDirectory)
        {
            lastDirectory = root.getDirectory();
            lists.clear();
            listener.rootChanged();
        }
        else if (! root.isStillLoading())
        {
            // The root was read again: so are the open folders, so that rows
            // of files deleted on disk go.
            for (auto& entry : lists)
                entry.second->refresh();
        }

        listener.directoryChanged (root);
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
