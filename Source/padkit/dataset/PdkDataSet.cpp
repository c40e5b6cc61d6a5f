/*
 * Builds the data set as a PdkDataSetImpl, and reads the stored bank collection's size from that
 * class's JSON path without making an instance.
 */
#include "padkit/dataset/PdkDataSet.h"

#include "padkit/dataset/PdkDataSetImpl.h"

namespace padkit::dataset
{
std::unique_ptr<PdkDataSet> PdkDataSet::createInstance()
{
    return std::make_unique<PdkDataSetImpl>();
}

int PdkDataSet::staticDetectStoredBankCollectionSize()
{
    return PdkBankCollection::staticDetectStoredCollectionSize (PdkDataSetImpl::getBankCollectionJsonPath());
}
} // namespace padkit::dataset
