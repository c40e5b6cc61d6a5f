/*
 * Converts slot objects between the application's JSON and the device's: export strips the keys
 * the device does not know, and import puts them back, derived from the WAV.
 */
#include "padkit/dataset/PdkSlot.h"

#include "padkit/dataset/DeviceLimits.h"

namespace padkit::dataset
{
void PdkSlot::filterExportProperties (juce::DynamicObject* slot)
{
    if (slot == nullptr)
        return;

    // Sample bounds, the tempo lock and both display names are application-only keys.
    for (auto* key : { JsonKey::startSample, JsonKey::endSample, JsonKey::beatBpmLock, JsonKey::displayFileName, JsonKey::originalFileName })
        slot->removeProperty (key);
}

void PdkSlot::injectImportProperties (juce::DynamicObject* slot, const juce::File& wav, const juce::String& displayBase)
{
    if (slot == nullptr)
        return;

    PdkCommon::AudioFileProps props;
    PdkCommon::detectWavFileProps (wav, &props);

    // An empty file gives empty name keys, and its extension is not appended to the display name.
    const auto fileName = wav == juce::File() ? juce::String() : wav.getFileName();

    // An imported slot plays the whole WAV, from sample 0 to the detected length.
    slot->setProperty (JsonKey::startSample, 0);
    slot->setProperty (JsonKey::endSample, props.lengthInSamples);
    slot->setProperty (JsonKey::displayFileName, displayBase + (wav == juce::File() ? juce::String() : wav.getFileExtension()));
    slot->setProperty (JsonKey::originalFileName, fileName);
    slot->setProperty (JsonKey::fileName, fileName);
}
} // namespace padkit::dataset
