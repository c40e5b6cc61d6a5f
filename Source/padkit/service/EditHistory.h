#pragma once

#include "padkit/dataset/SampleRetention.h"
#include "padkit/service/EditState.h"

#include <deque>

namespace padkit::service
{
/** The steps that can be undone and redone, each the state of the records
    before and after one user action, with the action's name (an untranslated
    text; the window translates it).

    The history is a SampleRetention: a sample any of its states names stays
    on disk while the step is held. It keeps at most maxSteps steps; a new
    step drops the steps that could be redone and the oldest beyond the
    limit. Message thread only. */
class EditHistory : public padkit::dataset::SampleRetention
{
public:
    static constexpr int maxSteps = 100;

    struct Step
    {
        juce::String name;
        EditState before, after;
    };

    EditHistory() = default;

    /** Adds a step after the current position; returns how many steps left the history. */
    int add (Step step);

    /** The step an undo would reverse (null when none) and the one a redo
        would repeat; undone() and redone() move past them. */
    const Step* getStepToUndo() const;
    const Step* getStepToRedo() const;
    void undone();
    void redone();

    /** Forgets every step; returns how many there were. */
    int clear();

    int size() const noexcept { return (int) steps.size(); }

    /** The bytes of the texts the states hold, each shared text counted
        once, and of their arrays. */
    size_t getMemorySize() const;

    std::set<juce::String> getRetainedFileNames (Record record) const override;

private:
    std::deque<Step> steps;
    size_t position = 0; // the steps before it are done, those from it undone

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditHistory)
};
} // namespace padkit::service
