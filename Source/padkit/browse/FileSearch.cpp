/*
 * Searches folders on a low-priority background thread for audio files whose names contain the
 * query. It walks breadth-first from the given roots. Matches collect in a locked pending list
 * that the caller drains with takeNewResults. The walk stops when the queue runs out, when the
 * thread is asked to exit, or once maxResults files are found. In that last case limitReached is
 * also set.
 */
#include "padkit/browse/FileSearch.h"

#include "common/FoldedText.h"
#include "padkit/service/DropPlanner.h"

#include <deque>

namespace padkit::browse
{
FileSearch::FileSearch (Options o)
    : juce::Thread ("Sample search")
    , options (std::move (o))
    , foldedQuery (common::FoldedText::fold (options.query.trim()))
{
    // The thread starts as soon as the object is built, so the options and folded query are
    // already set before run begins.
    startThread (juce::Thread::Priority::low);
}

FileSearch::~FileSearch()
{
    // A read of one directory entry is the longest step between checks.
    stopThread (10000);
}

juce::Array<juce::File> FileSearch::takeNewResults()
{
    const juce::ScopedLock sl (lock);
    juce::Array<juce::File> taken;
    // The swap empties the pending list, so each file is handed out once.
    taken.swapWith (pending);
    return taken;
}

juce::Array<juce::File> FileSearch::withoutNestedRoots (const juce::Array<juce::File>& roots)
{
    juce::Array<juce::File> kept;

    for (const auto& root : roots)
    {
        auto nested = false;

        // With roots /a, /a/b and /a again, /a/b goes because it lies inside /a. The two /a
        // entries do not count as nesting each other, and the second is then skipped as already
        // kept.
        for (const auto& other : roots)
            nested = nested || (other != root && root.isAChildOf (other));

        if (! nested)
            kept.addIfNotAlreadyThere (root);
    }

    return kept;
}

void FileSearch::run()
{
    std::deque<juce::File> folders;
    for (const auto& root : withoutNestedRoots (options.roots))
        folders.push_back (root);

    int found = 0;

    while (! folders.empty() && ! threadShouldExit())
    {
        const auto folder = folders.front();
        // Subfolders join the back of the queue, so shallower matches come first.
        folders.pop_front();

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
        {
            if (threadShouldExit())
                break;

            // Hidden files are skipped, and so are hidden folders with everything in them.
            if (entry.isHidden())
                continue;

            const auto file = entry.getFile();

            if (entry.isDirectory())
            {
                // A link to a folder could lead in circles or out of the places.
                if (! file.isSymbolicLink())
                    folders.push_back (file);

                continue;
            }

            const auto name = file.getFileName();

            if (! padkit::service::DropPlanner::isAudioFileName (name) || ! common::FoldedText::contains (name, foldedQuery))
                continue;

            {
                const juce::ScopedLock sl (lock);
                pending.add (file);
            }

            // With maxResults 100, the 100th match sets both flags and the walk stops at once.
            if (++found >= options.maxResults)
            {
                limitReached = true;
                finished = true;
                return;
            }
        }
    }

    // This is also reached when an exit was requested, so finished does not mean every folder was
    // read.
    finished = true;
}
} // namespace padkit::browse
