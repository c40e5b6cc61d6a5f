#include "padkit/service/EditOperations.h"

#include "common/ThreadRules.h"
#include "padkit/bank/BankViewModel.h"
#include "padkit/service/TimingMath.h"
#include "padkit/slot/SlotViewModel.h"

namespace padkit::service
{
namespace
{
    // A gesture that changed the records without an operation naming it.
    const char* const unnamedEdit = NEEDS_TRANS ("Edit");
} // namespace

EditOperations::EditOperations()
{
    dataSet->setSampleRetention (&history);
}

EditOperations::~EditOperations()
{
    // From here the records' clean-ups treat the samples only the history
    // named like any other unreferenced sample.
    dataSet->setSampleRetention (nullptr);

    if (history.clear() > 0)
        cleanUpSamples();
}

//==============================================================================
EditOperations::ScopedEditStep::ScopedEditStep (EditOperations& ownerIn, const char* nameIn, bool withCollection)
    : owner (ownerIn)
    , name (nameIn)
    , outer (ownerIn.openSteps == 0 && ! ownerIn.gestureOpen && ownerIn.model != nullptr)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (outer)
        before = owner.captureState (withCollection);
    else if (owner.gestureOpen && owner.gestureName == nullptr)
        owner.gestureName = name;

    ++owner.openSteps;
}

EditOperations::ScopedEditStep::~ScopedEditStep()
{
    --owner.openSteps;

    if (! outer)
        return;

    auto after = owner.captureState (before.hasCollection);

    if (! after.hasSameRecords (before))
        owner.record (name, std::move (before), std::move (after));
}

//==============================================================================
EditState EditOperations::captureState (bool withCollection) const
{
    return EditState::capture (*model,
                               withCollection ? collection : nullptr,
                               bankVM != nullptr ? bankVM->getSelectedIdx() : 0,
                               slotVM != nullptr ? slotVM->getSelectedIdx() : 0);
}

void EditOperations::record (const char* name, EditState before, EditState after)
{
    // A step that falls off the end of the history lets go of its samples.
    if (history.add ({ name, std::move (before), std::move (after) }) > 0)
        cleanUpSamples();
}

void EditOperations::cleanUpSamples()
{
    // Each record deletes only once everything it holds is saved and its
    // file was read cleanly: the usual rule of deletion last.
    model->deleteUnreferencedWavFiles();

    if (collection != nullptr)
        collection->deleteUnreferencedWavFiles();
}

void EditOperations::applyState (const EditState& state)
{
    model->restoreFromJson (state.toModelJson());

    if (state.hasCollection && collection != nullptr)
        collection->restoreFromJson (state.toCollectionJson());

    if (bankVM != nullptr)
        bankVM->updateSelectedIdx (state.selectedBank, true);

    if (slotVM != nullptr)
        slotVM->updateSelectedIdx (state.selectedSlot, true);

    updateViewModels (state.hasCollection && browseVM != nullptr);

    // A BPM calculation in progress starts again from the state put back, so
    // leaving it does not return to a range from before the undo.
    clearCalcBpmSnapshot();

    if (auto* slot = calcBpmMode ? getTargetSlot (state.selectedSlot) : nullptr)
    {
        if (const auto rate = slot->getAudioFileProps().sampleRate; rate > 0.0)
        {
            const auto range = slot->getSampleRange();
            savedBpm = slot->getBpmX100() / 100.0;
            savedStartSec = TimingMath::toSeconds (range.getStart(), rate);
            savedEndSec = TimingMath::toSeconds (range.getEnd(), rate);
            snapshotValid = true;
        }
    }
}

//==============================================================================
bool EditOperations::undo()
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    endEditGesture();

    const auto* step = history.getStepToUndo();

    if (step == nullptr || openSteps > 0)
        return false;

    applyState (step->before);
    history.undone();
    return true;
}

bool EditOperations::redo()
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    endEditGesture();

    const auto* step = history.getStepToRedo();

    if (step == nullptr || openSteps > 0)
        return false;

    applyState (step->after);
    history.redone();
    return true;
}

juce::String EditOperations::getUndoName() const
{
    const auto* step = history.getStepToUndo();
    return step != nullptr ? step->name : juce::String();
}

juce::String EditOperations::getRedoName() const
{
    const auto* step = history.getStepToRedo();
    return step != nullptr ? step->name : juce::String();
}

void EditOperations::beginEditGesture()
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // A gesture whose end never came (its control went away) ends here.
    endEditGesture();

    if (model == nullptr || openSteps > 0)
        return;

    gestureBefore = captureState (true);
    gestureName = nullptr;
    gestureOpen = true;
}

void EditOperations::endEditGesture()
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (! gestureOpen)
        return;

    gestureOpen = false;
    auto after = captureState (true);

    if (! after.hasSameRecords (gestureBefore))
        record (gestureName != nullptr ? gestureName : unnamedEdit, std::move (gestureBefore), std::move (after));

    gestureBefore = {};
}

void EditOperations::clearEditHistory()
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    gestureOpen = false;
    gestureBefore = {};

    if (history.clear() == 0)
        return;

    sendErrorMessage (ErrorCode::HistoryCleared, padkit::ui::MessageType::Warning);
    cleanUpSamples();
}
} // namespace padkit::service
