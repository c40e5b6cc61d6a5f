/*
 * Creates the collection implementation, and counts the banks stored in a file without loading
 * them. The count is the length of the file's bankCollection array; JSON without that array gives
 * 0.
 */
#include "padkit/dataset/PdkBankCollection.h"

#include "common/JsonFile.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkBankCollectionImpl.h"

namespace padkit::dataset
{
std::unique_ptr<PdkBankCollection> PdkBankCollection::createInstance()
{
    return std::make_unique<PdkBankCollectionImpl>();
}

int PdkBankCollection::staticDetectStoredCollectionSize (const juce::File& jsonFile)
{
    const auto json = common::JsonFile::read (jsonFile);

    if (const auto* array = json.getProperty (JsonKey::bankCollection, juce::var()).getArray())
        return array->size();

    return 0;
}
} // namespace padkit::dataset
