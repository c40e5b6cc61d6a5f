#pragma once

#include "padkit/dataset/TaskProgress.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace padkit::dataset
{
/** Reads a drive in the unit's layout into the model folder of a project.

    The new model folder is built aside, in a work folder of the project, and
    swapped in only when it is complete: a failed or cancelled import, or one
    that is cut short by a crash, leaves the previous device set as it was. */
class DeviceImporter
{
public:
    /** beforeReplacing runs just before the model folder is swapped, so the
        caller can hold back saves into it. */
    DeviceImporter (const juce::File& projectFolder, std::function<void()> beforeReplacing);

    /** Fails with one of the data set's failure texts. */
    juce::Result readFrom (const juce::File& driveRoot, TaskProgress& progress);

    /** Whether the model folder now holds the imported set. */
    bool hasReplacedModelFolder() const noexcept { return replaced; }

    /** Settings files are a few kilobytes; anything far larger is not one. */
    static constexpr juce::int64 maxSettingsFileSize = 4 * 1024 * 1024;

private:
    juce::var readSettings (const juce::File& driveRoot) const;
    void importSlot (juce::DynamicObject& slot, const juce::File& bankFolder, const juce::File& samplesFolder) const;
    void replaceModelFolder (const juce::File& newModelFolder);

    juce::File projectFolder;
    std::function<void()> beforeReplacing;
    bool replaced = false;
};
} // namespace padkit::dataset
