#pragma once

#include "padkit/service/EditHistory.h"
#include "padkit/service/ServiceContext.h"

namespace padkit::service
{
/** Undo and redo of the user's edits. One part of PadkitService.

    Each edit the service makes is wrapped in a ScopedEditStep, which keeps
    the records before and after it as one step of the EditHistory. A
    gesture (a knob turn, a marker drag) groups the edits made between its
    begin and end into one step. Undo and redo put the records and the
    selection back as they were and push them into the view models. The
    history keeps the samples its states name; a sample it lets go of is
    cleaned up by the records' usual rule. Message thread only. */
class EditOperations : public virtual ServiceContext
{
public:
    EditOperations();
    ~EditOperations() override;

    bool undo();
    bool redo();

    /** The untranslated name of the action an undo or a redo would act on; empty when none. */
    juce::String getUndoName() const;
    juce::String getRedoName() const;

    void beginEditGesture();
    void endEditGesture();

    /** Forgets every step, after the records were replaced from elsewhere;
        tells the user when there was one to forget. */
    void clearEditHistory();

    const EditHistory& getEditHistory() const noexcept { return history; }

protected:
    /** Records the edit of the operation it lives in as one step, when the
        records changed. A step inside another or inside a gesture belongs to
        the outer one. withCollection: the operation may change the bank
        collection (the others leave it out of their states). */
    class ScopedEditStep
    {
    public:
        ScopedEditStep (EditOperations& owner, const char* name, bool withCollection = false);
        ~ScopedEditStep();

    private:
        EditOperations& owner;
        const char* const name;
        const bool outer;
        EditState before;

        JUCE_DECLARE_NON_COPYABLE (ScopedEditStep)
    };

private:
    EditState captureState (bool withCollection) const;
    void record (const char* name, EditState before, EditState after);
    void applyState (const EditState& state);
    void cleanUpSamples();

    EditHistory history;
    int openSteps = 0;
    bool gestureOpen = false;
    const char* gestureName = nullptr;
    EditState gestureBefore;

    JUCE_DECLARE_NON_COPYABLE (EditOperations)
};
} // namespace padkit::service
