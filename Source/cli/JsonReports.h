#pragma once

#include "common/AudioFileTools.h"
#include "common/RemovableVolumeList.h"
#include "padkit/dataset/PdkDataSet.h"

namespace cli
{
/** The JSON documents of show, info and drives (--json). Their members are
    the tool's interface to scripts: add new ones, never rename or remove one.
    The manual and zento8(1) describe them. */
struct JsonReports
{
    /** show: the device set's banks and slots and the bank collection. */
    static juce::var describeDataSet (const padkit::dataset::PdkDataSet& dataSet);

    /** One element of info's "files". */
    static juce::var describeAudioFile (const juce::File& file, const common::AudioFileTools::SourceProfile& profile);

    /** One element of drives' "drives". */
    static juce::var describeVolume (const common::RemovableVolumeList::Volume& volume);

    /** { "<member>": [ elements ] } */
    static juce::var makeList (const juce::Identifier& member, const juce::Array<juce::var>& elements);
};
} // namespace cli
