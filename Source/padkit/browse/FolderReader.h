#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

namespace padkit::browse
{
/** Reads one folder on a time-slice thread, in batches, and announces each
    batch with a change message.

    It stands in for juce::DirectoryContentsList inside the sample trees:
    that list sorts its whole array and searches it for duplicates on every
    file it adds, under the lock its readers take, so a folder of thousands of
    files takes minutes and stalls whoever reads it meanwhile. Here entries are
    only appended (the tree sorts once the folder is read), and a reader
    takes the lock for one copy at a time.

    Thread contract: setDirectory(), refresh() and the consumed count on the
    message thread; the entries are written by the thread and read under the
    lock; the loading flag is atomic. */
class FolderReader : public juce::ChangeBroadcaster,
                     private juce::TimeSliceClient
{
public:
    FolderReader (const juce::FileFilter* filter, juce::TimeSliceThread& thread);
    ~FolderReader() override;

    void setDirectory (const juce::File& folder) { directory = folder; }
    const juce::File& getDirectory() const noexcept { return directory; }

    /** Forgets what was read and reads the folder again. */
    void refresh();

    bool isStillLoading() const noexcept { return loading.load(); }
    int getNumFiles() const;
    bool getFileInfo (int index, juce::DirectoryContentsList::FileInfo& result) const;

    /** How many entries the tree has taken so far, and whether it has taken
        the message that the folder is finished; reset by refresh(). Until
        then the folder counts as loading, as its last rows are not in the
        tree yet. */
    int consumed = 0;
    bool finishTaken = false;

    bool isSettled() const noexcept { return ! isStillLoading() && finishTaken; }

    static constexpr int maxEntriesPerSlice = 500;

private:
    const juce::FileFilter* const filter;
    juce::TimeSliceThread& thread;
    juce::File directory;
    std::unique_ptr<juce::RangedDirectoryIterator> iterator;
    juce::CriticalSection lock;
    std::vector<juce::DirectoryContentsList::FileInfo> entries;
    std::atomic<bool> loading{ false };

    void stop();
    int useTimeSlice() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderReader)
};
} // namespace padkit::browse
