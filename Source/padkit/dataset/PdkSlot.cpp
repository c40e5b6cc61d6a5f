#include "padkit/dataset/PdkSlot.h"

namespace padkit::dataset
{
void PdkSlot::filterExportProperties (juce::DynamicObject* slot)
{
    if (slot == nullptr)
        return;

    for (auto* key : { "start_sample", "end_sample", "beat_bpm_lock", "display_file_name", "original_file_name" })
        slot->removeProperty (key);
}

void PdkSlot::injectImportProperties (juce::DynamicObject* slot, const juce::File& wav, const juce::String& displayBase)
{
    if (slot == nullptr)
        return;

    PdkCommon::AudioFileProps props;
    PdkCommon::detectWavFileProps (wav, &props);

    const auto fileName = wav == juce::File() ? juce::String() : wav.getFileName();

    slot->setProperty ("start_sample", 0);
    slot->setProperty ("end_sample", props.lengthInSamples);
    slot->setProperty ("display_file_name", displayBase + (wav == juce::File() ? juce::String() : wav.getFileExtension()));
    slot->setProperty ("original_file_name", fileName);
    slot->setProperty ("file_name", fileName);
}
} // namespace padkit::dataset
