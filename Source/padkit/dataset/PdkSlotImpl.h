/*
 * Declares the concrete slot, which stores the slot's settings (name, bpmX100, sample range, gain
 * in dB, loop and dubkick flags) and its audio file under three names together with the file's
 * properties. The getters return these fields directly; the setters, the time and beat lengths,
 * audio assignment, cloning and JSON load and save are defined elsewhere. Audio comes in whole
 * through assignAudioFile, or in steps: tryToOpenAudioFile yields a reader that
 * applyAudioFileToAssign or prepareAudioFile then take over. prepareAudioFile is const and only
 * fills a PreparedAudio, which adoptPreparedAudio then puts into the slot.
 */
#pragma once

#include "padkit/dataset/PdkSlot.h"

namespace padkit::dataset
{
class PdkSlotImpl : public PdkSlot
{
public:
    // The fields start from their initializers: zero bpmX100 and gain, both flags false, an empty
    // sample range, and default files and strings.
    PdkSlotImpl() = default;
    ~PdkSlotImpl() override;

    juce::String getSlotName() const override { return slotName; }
    void setSlotName (const juce::String& name) override;

    int getBpmX100() const override { return bpmX100; }
    void setBpmX100 (int newBpmX100) override;

    juce::Range<juce::int64> getSampleRange() const override { return sampleRange; }
    void setSampleRange (const juce::Range<juce::int64>& range) override;

    double getTimeLengthSec() const override;
    float getBeatLength() const override;

    float getGainDb() const override { return gainDb; }
    void setGainDb (float newGainDb) override;

    bool isLoop() const override { return loop; }
    void setLoop (bool shouldLoop) override;

    bool isDubkickMode() const override { return dubkickMode; }
    void setDubkickMode (bool dubkick) override;

    juce::File getActualAudioFilePath() const override { return actualAudioFile; }
    juce::String getDisplayAudioFileName() const override { return displayFileName; }
    juce::String getOriginalAudioFileName() const override { return originalFileName; }
    // The reference points into this slot, so it must not be kept beyond the slot's lifetime.
    const PdkCommon::AudioFileProps& getAudioFileProps() const override { return audioFileProps; }

    bool assignAudioFile (const juce::File& source,
                          common::AudioFileTools::SourceProfile* profileOut,
                          bool copyMode) override;

    std::unique_ptr<common::AudioFileTools::OpaqueReader>
        tryToOpenAudioFile (const juce::File& source, common::AudioFileTools::SourceProfile* profile) const override;

    bool applyAudioFileToAssign (std::unique_ptr<common::AudioFileTools::OpaqueReader>&& reader,
                                 const juce::File& source,
                                 const common::AudioFileTools::SourceProfile& profile,
                                 bool copyMode) override;

    bool prepareAudioFile (std::unique_ptr<common::AudioFileTools::OpaqueReader>&& reader,
                           const juce::File& source,
                           const common::AudioFileTools::SourceProfile& profile,
                           bool copyMode,
                           PreparedAudio& prepared) const override;
    void adoptPreparedAudio (const PreparedAudio& prepared) override;

    bool copyFrom (const PdkSlot* other) override;
    Ptr cloneOnFolder (const juce::File& baseFolder) const override;
    Ptr cloneOnTempFolder() const override;

    void clear() override;
    void deleteContent() override;

    void initialize (const juce::File& baseFolder) override;
    juce::Result loadFromJson (const juce::var& json, const juce::File& baseFolder) override;
    juce::var saveToJson (int slotNumber) const override;

private:
    void resetFieldsKeepingBaseFolder();

    juce::File baseFolder;
    juce::String slotName;
    int bpmX100 = 0;
    juce::Range<juce::int64> sampleRange;
    float gainDb = 0.0f;
    bool loop = false;
    bool dubkickMode = false;
    juce::File actualAudioFile;
    juce::String displayFileName;
    juce::String originalFileName;
    PdkCommon::AudioFileProps audioFileProps;

    // Copy construction and assignment are deleted, so a slot is duplicated through copyFrom,
    // cloneOnFolder or cloneOnTempFolder instead.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdkSlotImpl)
};
} // namespace padkit::dataset
