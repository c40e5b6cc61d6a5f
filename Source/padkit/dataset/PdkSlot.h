#pragma once

#include "common/AudioFileTools.h"
#include "padkit/dataset/PdkCommon.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace padkit::dataset
{
/** One pad of a bank: a WAV file in the data set and the playback settings the
    device applies to it. Every change is broadcast, which drives the autosave
    of the model or collection that holds the slot. */
class PdkSlot : public juce::ReferenceCountedObject,
                public juce::ChangeBroadcaster
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PdkSlot>;

    ~PdkSlot() override = default;

    virtual juce::String getSlotName() const = 0;
    virtual void setSlotName (const juce::String& name) = 0;

    /** Tempo in hundredths of a BPM; 0 when none is set. */
    virtual int getBpmX100() const = 0;
    virtual void setBpmX100 (int bpmX100) = 0;

    virtual juce::Range<juce::int64> getSampleRange() const = 0;
    virtual void setSampleRange (const juce::Range<juce::int64>& range) = 0;

    virtual double getTimeLengthSec() const = 0;
    virtual float getBeatLength() const = 0;

    virtual float getGainDb() const = 0;
    virtual void setGainDb (float gainDb) = 0;

    virtual bool isLoop() const = 0;
    virtual void setLoop (bool shouldLoop) = 0;

    virtual bool isDubkickMode() const = 0;
    virtual void setDubkickMode (bool dubkick) = 0;

    virtual juce::File getActualAudioFilePath() const = 0;
    virtual juce::String getDisplayAudioFileName() const = 0;
    virtual juce::String getOriginalAudioFileName() const = 0;
    virtual const PdkCommon::AudioFileProps& getAudioFileProps() const = 0;

    /** Opens the source, then converts (or, in copy mode, copies) it into a new
        WAV file of this slot. */
    virtual bool assignAudioFile (const juce::File& source,
                                  common::AudioFileTools::SourceProfile* profileOut,
                                  bool copyMode) = 0;

    virtual std::unique_ptr<common::AudioFileTools::OpaqueReader>
        tryToOpenAudioFile (const juce::File& source, common::AudioFileTools::SourceProfile* profile) const = 0;

    virtual bool applyAudioFileToAssign (std::unique_ptr<common::AudioFileTools::OpaqueReader>&& reader,
                                         const juce::File& source,
                                         const common::AudioFileTools::SourceProfile& profile,
                                         bool copyMode) = 0;

    /** A source converted (or copied) into the samples folder that no slot
        names yet. */
    struct PreparedAudio
    {
        juce::File wav;
        juce::File source;
        juce::String baseName;
        juce::int64 length = 0;
        double sampleRate = 0.0;
        unsigned int numChannels = 0;
    };

    /** The first half of applyAudioFileToAssign: writes the new WAV into this
        slot's samples folder under a name no other conversion holds, and
        changes nothing in the slot. Any thread, several at once; the WAV
        belongs to the caller until adoptPreparedAudio() takes it. */
    virtual bool prepareAudioFile (std::unique_ptr<common::AudioFileTools::OpaqueReader>&& reader,
                                   const juce::File& source,
                                   const common::AudioFileTools::SourceProfile& profile,
                                   bool copyMode,
                                   PreparedAudio& prepared) const = 0;

    /** The second half: the prepared WAV becomes this slot's sample. */
    virtual void adoptPreparedAudio (const PreparedAudio& prepared) = 0;

    /** Makes this slot a copy of the other, with its own copy of the WAV file. */
    virtual bool copyFrom (const PdkSlot* other) = 0;

    virtual Ptr cloneOnFolder (const juce::File& baseFolder) const = 0;

    /** A clone in the application's temporary folder; it deletes its WAV file
        when the last reference to it goes. */
    virtual Ptr cloneOnTempFolder() const = 0;

    /** Forgets everything, the base folder included, without touching files. */
    virtual void clear() = 0;

    /** Deletes the WAV file and empties the slot; the base folder stays. */
    virtual void deleteContent() = 0;

    virtual void initialize (const juce::File& baseFolder) = 0;
    virtual juce::Result loadFromJson (const juce::var& json, const juce::File& baseFolder) = 0;
    virtual juce::var saveToJson (int slotNumber) const = 0;

    /** Removes the keys the device does not know from a slot object. */
    static void filterExportProperties (juce::DynamicObject* slot);

    /** Adds the keys of a slot object that an imported device WAV implies. */
    static void injectImportProperties (juce::DynamicObject* slot, const juce::File& wav, const juce::String& displayBase);
};
} // namespace padkit::dataset
