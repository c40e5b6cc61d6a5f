/*
 * Keeps a deque of steps and a position that splits the done steps from the undone ones. Adding a
 * step drops the redoable tail, links the new states' texts to their neighbours, and trims the
 * oldest steps past maxSteps. Memory size and retained file names walk each distinct text buffer
 * once.
 */
#include "padkit/service/EditHistory.h"

#include "padkit/dataset/RecordFile.h"

namespace padkit::service
{
namespace
{
    /** Visits every text once, however many states share it. */
    template <typename Visit>
    void forEachUniqueText (const std::deque<EditHistory::Step>& steps, bool collection, Visit&& visit)
    {
        // Identity is the character buffer's address, so only texts that really share storage
        // count once; equal texts held in separate buffers are visited twice.
        std::set<const void*> seen;

        for (const auto& step : steps)
            for (const auto* state : { &step.before, &step.after })
                for (const auto& text : collection ? state->collectionBanks : state->modelBanks)
                    if (seen.insert (text.getCharPointer().getAddress()).second)
                        visit (text);
    }
} // namespace

int EditHistory::add (Step step)
{
    // Counts the redoable steps erased here plus the oldest ones popped below. With 5 steps at
    // position 3, adding erases 2 and returns 2, leaving 4 steps.
    int dropped = (int) (steps.size() - position);
    steps.erase (steps.begin() + (std::ptrdiff_t) position, steps.end());

    // Shares texts with the previous step's after-state and then with its own before-state, so an
    // unchanged text is held along the chain without copies.
    if (! steps.empty())
        step.before.shareTextsWith (steps.back().after);

    step.after.shareTextsWith (step.before);
    steps.push_back (std::move (step));

    while ((int) steps.size() > maxSteps)
    {
        steps.pop_front();
        ++dropped;
    }

    // After an add the new step is always the next to undo, and nothing can be redone.
    position = steps.size();
    return dropped;
}

const EditHistory::Step* EditHistory::getStepToUndo() const
{
    return position > 0 ? &steps[position - 1] : nullptr;
}

const EditHistory::Step* EditHistory::getStepToRedo() const
{
    return position < steps.size() ? &steps[position] : nullptr;
}

void EditHistory::undone()
{
    if (position > 0)
        --position;
}

void EditHistory::redone()
{
    if (position < steps.size())
        ++position;
}

int EditHistory::clear()
{
    const auto count = (int) steps.size();
    steps.clear();
    position = 0;
    return count;
}

size_t EditHistory::getMemorySize() const
{
    // An estimate: the step structs, each state's string arrays, and the step name once per state;
    // the unique texts follow, each with a terminator and two size_t of header allowance.
    size_t bytes = sizeof (*this) + steps.size() * sizeof (Step);

    for (const auto& step : steps)
        for (const auto* state : { &step.before, &step.after })
            bytes += (size_t) (state->modelBanks.size() + state->collectionBanks.size()) * sizeof (juce::String) + (size_t) step.name.getNumBytesAsUTF8();

    for (const auto collection : { false, true })
        forEachUniqueText (steps, collection, [&bytes] (const juce::String& text)
                           { bytes += text.getNumBytesAsUTF8() + 1 + 2 * sizeof (size_t); });

    return bytes;
}

std::set<juce::String> EditHistory::getRetainedFileNames (Record record) const
{
    std::set<juce::String> names;

    // Each distinct text of the chosen record is parsed as JSON, and the sample file names it
    // holds are gathered into one set.
    forEachUniqueText (steps, record == Record::collection, [&names] (const juce::String& text)
                       { padkit::dataset::RecordFile::addNamedSampleFiles (juce::JSON::parse (text), names); });

    return names;
}
} // namespace padkit::service
