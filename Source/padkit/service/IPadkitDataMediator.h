#pragma once

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
class TaskProgress;
}

namespace padkit::service
{
/** Every editing operation of the service. Commands reach the service only
    through this interface. Each returns true when the change was made; false
    when a precondition failed, an index was out of range or the change was
    refused. Operations without a slot index act on the selected slot. The
    long operations report to the progress they are given, which may be null. */
class IPadkitDataMediator
{
public:
    virtual ~IPadkitDataMediator() = default;

    virtual bool addToCollection (const int& bankIdx, const int& collectionIdx, const juce::String& name) = 0;
    virtual bool sortCollection (const int& fromIdx, const int& toIdx) = 0;
    virtual bool deleteFromCollection (const int& collectionIdx) = 0;
    virtual bool changeNameOnCollection (const int& collectionIdx, const juce::String& name) = 0;
    virtual bool assignBank (const int& collectionIdx, const int& bankIdx, const juce::String& name) = 0;
    virtual bool setFavoriteBank (const int& bankIdx) = 0;
    virtual bool selectBank (const int& bankIdx) = 0;
    virtual bool swapBank (const int& fromIdx, const int& toIdx) = 0;
    virtual bool deleteBank (const int& bankIdx) = 0;
    virtual bool copyBank (const int& bankIdx) = 0;
    virtual bool pasteBank (const int& bankIdx, const juce::String& name) = 0;
    virtual bool changeBankName (const int& bankIdx, const juce::String& name) = 0;
    virtual bool assignAudioFile (const int& slotIdx, const juce::File& file) = 0;
    virtual bool assignAudioFiles (const int& firstSlotIdx, const juce::StringArray& paths) = 0;
    virtual bool changeBpm (const int& bpmX100) = 0;
    virtual bool changeBpm (const int& slotIdx, const int& bpmX100) = 0;
    virtual bool changeBeat (const int& beatX100, const bool& reportInvalid) = 0;
    virtual bool changeCalcBpmMode (const bool& on) = 0;
    virtual bool calcBpm (const int& beatX100) = 0;
    virtual bool changeSlotStartTime (const double& seconds) = 0;
    virtual bool changeSlotStartTime (const int& slotIdx, const double& seconds) = 0;
    virtual bool changeSlotEndTime (const double& seconds) = 0;
    virtual bool changeSlotEndTime (const int& slotIdx, const double& seconds) = 0;
    virtual bool changeSlotTimeRange (const double& startSeconds, const double& endSeconds) = 0;
    virtual bool changeSlotTimeRange (const int& slotIdx, const double& startSeconds, const double& endSeconds) = 0;
    virtual bool changeGainDb (const float& gainDb) = 0;
    virtual bool changeGainDb (const int& slotIdx, const float& gainDb) = 0;
    virtual bool changeLoopMode (const bool& loop) = 0;
    virtual bool changeLoopMode (const int& slotIdx, const bool& loop) = 0;
    /** Moves the start and end markers of the slot to its audible part:
        the first and last frames above thresholdDb (dBFS), each moved out to
        a zero crossing. A silent sample is left alone, with a message. */
    virtual bool trimSilence (const int& slotIdx, const float& thresholdDb) = 0;
    /** Sets the slot's gain so that the peak of its trimmed range reaches
        0 dBFS, within the gain's limits and on its grid; the gain set is
        shown as a message. */
    virtual bool normalizeGain (const int& slotIdx) = 0;
    virtual bool selectSlot (const int& slotIdx) = 0;
    virtual bool swapSlot (const int& fromIdx, const int& toIdx) = 0;
    virtual bool deleteSlot (const int& slotIdx) = 0;
    virtual bool cutSlot (const int& slotIdx) = 0;
    virtual bool copySlot (const int& slotIdx) = 0;
    virtual bool pasteSlot (const int& slotIdx) = 0;
    virtual bool changeSlotName (const int& slotIdx, const juce::String& name) = 0;
    virtual bool backupDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) = 0;
    virtual bool restoreDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress) = 0;
    virtual bool importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) = 0;
    virtual bool showExportDialog() = 0;
    virtual bool exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress) = 0;

    /** Reverses the last edit (or repeats the last one undone), selection
        included; false when there is none. */
    virtual bool undo() = 0;
    virtual bool redo() = 0;
    /** The untranslated name of the edit undo() or redo() would act on; empty when none. */
    virtual juce::String getUndoName() const = 0;
    virtual juce::String getRedoName() const = 0;
    /** The edits between a begin and its end (a knob turn, a drag) are one step. */
    virtual void beginEditGesture() = 0;
    virtual void endEditGesture() = 0;
};
} // namespace padkit::service
