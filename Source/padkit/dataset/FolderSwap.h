#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace padkit::dataset
{
/** Replaces folders of the project folder by others in a way a crash cannot
    leave half done (restore swaps "model" and "bankcollection", device import
    swaps "model").

    Before the first rename a journal listing the moves is written durably
    into the project folder; it is removed after the last. recover(), run
    under the project lock when a data set is opened, reads a journal left by
    a crash and rolls the swap back, so the user finds the previous set whole;
    a swap whose moves had all been made is finished instead. The moves are
    renames within one folder tree, each atomic, and each is checked after the
    fact by what exists, so recovery is safe to repeat if it is interrupted.

    Paths are relative to the project folder. */
class FolderSwap
{
public:
    explicit FolderSwap (const juce::File& projectFolder);

    /** Moves from to to (to must not exist). */
    void addMove (const juce::String& from, const juce::String& to);

    /** A folder deleted once the swap is over, however it ends. */
    void addLeftover (const juce::String& folder);

    /** Writes the journal, makes the moves and removes the journal; then
        deletes the leftovers. On a failure the moves made are undone and the
        result fails. */
    juce::Result run();

    /** Finishes or rolls back a swap that a crash interrupted; true when
        there was none or it was dealt with. */
    static bool recover (const juce::File& projectFolder);

    static bool hasPendingJournal (const juce::File& projectFolder);

    static constexpr const char* journalFileName = "swap-journal.json";

private:
    struct Move
    {
        juce::String from, to;
    };

    static bool isDone (const juce::File& projectFolder, const Move& move);
    static bool undo (const juce::File& projectFolder, const std::vector<Move>& moves, size_t numDone);
    static void finish (const juce::File& projectFolder, const juce::StringArray& leftovers);

    juce::File projectFolder;
    std::vector<Move> moves;
    juce::StringArray leftovers;
};
} // namespace padkit::dataset
