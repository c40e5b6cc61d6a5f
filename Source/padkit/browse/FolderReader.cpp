/*
 * Reads one folder in slices on a shared time-slice thread. refresh() stops any read in progress,
 * clears the entries and the tree's progress, and starts a new iterator. Each slice appends up to
 * maxEntriesPerSlice visible, filter-passing entries under the lock and sends a change message.
 * Other threads copy single entries under the same lock, and stop() must run before the iterator
 * is dropped.
 */
#include "padkit/browse/FolderReader.h"

namespace padkit::browse
{
FolderReader::FolderReader (const juce::FileFilter* f, juce::TimeSliceThread& t)
    : filter (f)
    , thread (t)
{
}

FolderReader::~FolderReader() { stop(); }

void FolderReader::stop()
{
    // Waits for a slice in progress, so the iterator is no longer in use.
    thread.removeTimeSliceClient (this);
    iterator.reset();
    // A stopped read never looks as if it is still in progress.
    loading = false;
}

void FolderReader::refresh()
{
    stop();
    {
        const juce::ScopedLock sl (lock);
        entries.clear();
    }
    // The tree's progress is reset along with the entries, so it takes again from index zero.
    consumed = 0;
    finishTaken = false;

    if (directory.isDirectory())
    {
        iterator = std::make_unique<juce::RangedDirectoryIterator> (directory, false, "*", juce::File::findFilesAndDirectories);
        loading = true;
        thread.addTimeSliceClient (this);
    }
    else
    {
        // A folder that is missing still reports, so listeners see it finished with no entries.
        sendChangeMessage();
    }
}

int FolderReader::getNumFiles() const
{
    const juce::ScopedLock sl (lock);
    return (int) entries.size();
}

bool FolderReader::getFileInfo (int index, juce::DirectoryContentsList::FileInfo& result) const
{
    const juce::ScopedLock sl (lock);

    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return false;

    result = entries[(size_t) index];
    return true;
}

// Returns -1 to leave the thread once the folder is exhausted, and 0 to be called again as soon as
// possible.
int FolderReader::useTimeSlice()
{
    std::vector<juce::DirectoryContentsList::FileInfo> batch;
    const auto end = juce::RangedDirectoryIterator();
    auto& it = *iterator;

    // Only kept entries count toward the limit, so hidden or filtered entries let a slice visit
    // more. For example, 1200 visible files arrive as 500, 500 and 200.
    while (it != end && (int) batch.size() < maxEntriesPerSlice)
    {
        const auto& entry = *it;
        const auto file = entry.getFile();
        const auto isDir = entry.isDirectory();

        // Hidden entries stay hidden, as in a file manager: home alone holds
        // dozens of dot-folders no sample lives in.
        if (! entry.isHidden() && (filter == nullptr || (isDir ? filter->isDirectorySuitable (file) : filter->isFileSuitable (file))))
        {
            juce::DirectoryContentsList::FileInfo info;
            info.filename = file.getFileName();
            info.fileSize = entry.getFileSize();
            info.modificationTime = entry.getModificationTime();
            info.creationTime = entry.getCreationTime();
            info.isDirectory = isDir;
            info.isReadOnly = entry.isReadOnly();
            batch.push_back (std::move (info));
        }

        ++it;
    }

    const auto finished = it == end;
    {
        const juce::ScopedLock sl (lock);
        entries.insert (entries.end(), std::make_move_iterator (batch.begin()), std::make_move_iterator (batch.end()));
    }

    // loading turns false only after the last entries are appended, so a reader that sees it false
    // finds every entry.
    if (finished)
        loading = false;

    // A slice that kept nothing and did not finish sends no message.
    if (finished || ! batch.empty())
        sendChangeMessage();

    return finished ? -1 : 0;
}
} // namespace padkit::browse
