#pragma once

#include "padkit/dataset/TaskProgress.h"

#include <juce_core/juce_core.h>

namespace padkit::dataset
{
/** Writes the device set to a drive in the unit's layout: every slot's WAV,
    trimmed to its sample range, into its bank's folder, and the settings file
    last, so that a drive without a settings file is never mistaken for a
    finished export. */
class DeviceExporter
{
public:
    /** modelJson is the model's JSON object (its current state); the slots'
        WAV files are read from samplesFolder. */
    DeviceExporter (const juce::var& modelJson, const juce::File& samplesFolder);

    /** Fails with one of the data set's failure texts. A drive whose device
        folders are links is refused before anything is written or deleted.
        A failed export leaves the drive as far as it got, but never with a
        settings file. */
    juce::Result writeTo (const juce::File& driveRoot, TaskProgress& progress) const;

private:
    /** Every sample the slots name is a regular, readable file of the
        samples folder: ErrorNotFound or ErrorInvalidFormat otherwise. */
    juce::Result checkSamples (const juce::DynamicObject& settings) const;
    void exportSlot (juce::DynamicObject& slot, const juce::File& bankFolder) const;

    juce::var json;
    juce::File samplesFolder;
};
} // namespace padkit::dataset
