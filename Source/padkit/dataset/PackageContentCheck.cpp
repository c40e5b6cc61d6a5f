/*
 * Checks an extracted package before it may replace the data set: each of its two JSON records
 * must read, have the shape its loader expects, and name only samples that are present and
 * readable as WAVs. check() runs isComplete() on model.json and then on bankcollection.json.
 * isComplete() reads one record and checks its shape, then hands it to hasEverySample(), which
 * walks the banks and slots under that record's banks key. A failure in either record gives the
 * same ErrorInvalidFormat.
 */
#include "padkit/dataset/PackageContentCheck.h"

#include "common/InputFileCheck.h"
#include "common/JsonFile.h"
#include "padkit/dataset/DataSetErrors.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkCommon.h"
#include "padkit/dataset/RecordFile.h"

namespace padkit::dataset
{
namespace
{
    // Every slot of the record names a WAV of its samples folder that is there
    // and reads as a WAV; a slot without a file name is empty and fine.
    bool hasEverySample (const juce::var& json, const char* banksKey, const juce::File& baseFolder)
    {
        // baseFolder is the folder of the JSON file (see isComplete), so model and bankcollection
        // are each checked against their own samples folder.
        const auto samplesFolder = PdkCommon::getSamplesFolderForBaseFolder (baseFolder);

        // A record without a banks array passes here; only isValidShape can reject it.
        if (const auto* banks = json.getProperty (banksKey, {}).getArray())
        {
            for (const auto& bank : *banks)
            {
                if (const auto* slots = bank.getProperty (JsonKey::slot, {}).getArray())
                {
                    for (const auto& slot : *slots)
                    {
                        const auto fileName = slot.getProperty (JsonKey::fileName, {}).toString();

                        if (fileName.isEmpty())
                            continue;

                        const auto wav = samplesFolder.getChildFile (fileName);

                        // The || chain stops at the first failing test: a name that is not plain
                        // is never checked on disk, and a file with an input problem is never
                        // parsed as a WAV.
                        if (! PdkCommon::isPlainFileName (fileName)
                            || common::InputFileCheck::check (wav) != common::InputFileCheck::Problem::none
                            || ! PdkCommon::detectWavFileProps (wav, nullptr))
                            return false;
                    }
                }
            }
        }

        return true;
    }

    bool isComplete (const juce::File& jsonFile, bool (*isValidShape) (const juce::var&), const char* banksKey)
    {
        const auto read = common::JsonFile::readChecked (jsonFile);
        // Short-circuits, so the samples are walked only when the file read and has the expected
        // shape.
        return read.isOk() && isValidShape (read.value) && hasEverySample (read.value, banksKey, jsonFile.getParentDirectory());
    }
} // namespace

juce::Result PackageContentCheck::check (const juce::File& extractedFolder)
{
    // The model lists its banks under JsonKey::bank and the collection under
    // JsonKey::bankCollection; model is checked first, and its failure skips the collection.
    if (! isComplete (extractedFolder.getChildFile ("model/model.json"), RecordFile::isModelShape, JsonKey::bank)
        || ! isComplete (extractedFolder.getChildFile ("bankcollection/bankcollection.json"), RecordFile::isCollectionShape, JsonKey::bankCollection))
        return juce::Result::fail (ErrorInvalidFormat);

    return juce::Result::ok();
}
} // namespace padkit::dataset
