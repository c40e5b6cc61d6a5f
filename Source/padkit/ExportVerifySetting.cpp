/*
 * Copies the "Verify after export" preference into the data set once when made, and again whenever
 * that key changes.
 */
#include "padkit/ExportVerifySetting.h"

#include "padkit/dataset/PdkDataSet.h"

namespace padkit
{
ExportVerifySetting::ExportVerifySetting (padkit::dataset::PdkDataSet& dataSetIn)
    : dataSet (dataSetIn)
{
    update();
    common::AppSettingsSingleton::getInstance()->addListener (this);
}

ExportVerifySetting::~ExportVerifySetting()
{
    // At shutdown the settings singleton may already be gone; getInstanceWithoutCreating avoids
    // building a new one just to unregister.
    if (auto* settings = common::AppSettingsSingleton::getInstanceWithoutCreating())
        settings->removeListener (this);
}

void ExportVerifySetting::onPropertyDidChange (common::AppSettings*, const juce::Identifier& key)
{
    if (key == common::AppSettings::PidVerifyAfterExport)
        update();
}

void ExportVerifySetting::update()
{
    dataSet.setVerifyAfterExport (common::AppSettingsSingleton::getInstance()->getVerifyAfterExport());
}
} // namespace padkit
